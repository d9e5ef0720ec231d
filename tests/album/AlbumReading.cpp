/*
 * Reads an album file back into what each frame shows, for tests to compare against. ReadAlbum
 * walks the tags frame by frame. Its maps of bitmaps, shapes, glyph outlines and text ids live
 * across frames, so a tag can use anything defined on an earlier frame. Outline turns a glyph into
 * text so that glyphs compare as strings.
 */
#include "tests/album/AlbumReading.h"

#include <algorithm>

#include "tests/support/TagNames.h"

namespace swftest {

// Writes nine values per record, each followed by a comma, then a space after the record; an empty
// glyph gives an empty string.
std::string Outline(const std::vector<ShapeRecord>& glyph) {
  std::string outline;
  for (const ShapeRecord& r : glyph) {
    for (const int32_t value : {static_cast<int32_t>(r.kind), r.moveX, r.moveY, r.dx, r.dy, r.cx, r.cy, r.ax, r.ay})
      outline += std::to_string(value) + ",";
    outline += " ";
  }
  return outline;
}

Album ReadAlbum(const std::string& path, const std::map<std::string, Bytes>& pictures) {
  Album album;
  album.file = ReadSwf(path);
  // The file's bytes lie within the bitmap's image data.
  const auto name = [&](const Bytes& imageData) {
    // Picks the first name in key order whose bytes occur in the data with at most 8 bytes to
    // spare, so a picture behind a 4-byte prefix matches.
    for (const auto& [name, bytes] : pictures)
      if (std::search(imageData.begin(), imageData.end(), bytes.begin(), bytes.end()) != imageData.end() &&
          imageData.size() <= bytes.size() + 8)
        return name;
    return std::string("?");
  };
  std::map<uint16_t, std::string> jpegs;            // bitmap id -> name
  std::map<uint16_t, Bytes> jpegData;               // bitmap id -> image data
  std::map<uint16_t, DefineShape3> shapes;          // shape id -> shape
  std::map<uint16_t, std::string> glyphs;           // font id -> its first glyph's outline
  std::map<uint16_t, size_t> titleTexts;            // text id -> its title on the frame
  for (int f = 0; f < album.file.ShowFrameCount(); ++f) {
    AlbumFrame frame;
    for (const Tag& tag : album.file.Frame(f)) {
      const std::string kind = NameOf(tag);
      if (kind == "DefineBitsJPEG2") {
        const auto bits = DecodeDefineBitsJpeg2(tag);
        jpegs[bits.id] = name(bits.imageData);
        jpegData[bits.id] = bits.imageData;
      } else if (kind == "DefineShape3") {
        const auto shape = DecodeDefineShape3(tag);
        shapes[shape.id] = shape;
        // A picture fills the stage, or fits inside it centred; one that its placement
        // turns or mirrors lies centred on the origin. The arrows lie in a corner.
        const int32_t across = shape.bounds.xmin + shape.bounds.xmax, down = shape.bounds.ymin + shape.bounds.ymax;
        if ((across == 6000 && down == 4000) || (across == 0 && down == 0)) {
          // The bitmap comes from the second fill style, and at throws when there are fewer than
          // two; a bitmap id not yet seen gives an empty name and empty data.
          const uint16_t bitmap = shape.fills.at(1).bitmapId;
          frame.pictures.push_back(jpegs[bitmap]);
          frame.placements.push_back(shape.bounds);
          frame.fills.push_back(shape.fills.at(1).matrix);
          frame.pictureData.push_back(jpegData[bitmap]);
        }
      } else if (kind == "DoAction") {
        std::vector<uint8_t> codes;
        for (const auto& action : DecodeDoAction(tag)) codes.push_back(action.code);
        frame.actions.push_back(codes);
        // Set only when the DoAction comes before every DefineShape3 that added a picture to this
        // frame.
        if (frame.pictures.empty()) frame.beforePicture = true;
      } else if (kind == "DefineText2") {
        const DefineText2 text = DecodeDefineText2(tag);
        AlbumTitle title;
        title.color = text.records.at(0).color;
        // A font not yet read, or one with no glyphs, gives an empty outline.
        title.outline = glyphs[text.records.at(0).fontId];
        // A later PlaceObject2 of this text id sets the title's position through this index;
        // without a matrix the title stays at 0, 0.
        titleTexts[text.id] = frame.titles.size();
        frame.titles.push_back(title);
      } else if (kind == "PlaceObject2") {
        const PlaceObject2 place = DecodePlaceObject2(tag);
        if (const auto title = titleTexts.find(place.characterId); title != titleTexts.end() && place.matrix) {
          frame.titles.at(title->second).x = place.matrix->translateX;
          frame.titles.at(title->second).y = place.matrix->translateY;
        }
      } else if (kind == "DefineFont") {
        album.fonts.push_back(DecodeDefineFont(tag));
        if (!album.fonts.back().glyphs.empty()) glyphs[album.fonts.back().id] = Outline(album.fonts.back().glyphs[0]);
      } else if (kind == "DefineButton2") {
        const auto button = DecodeDefineButton2(tag);
        // The button's first record must name a shape that is already defined, or at throws.
        const DefineShape3& shape = shapes.at(button.records.at(0).characterId);

        int target = -1;
        for (const auto& cond : button.condActions)
          for (const auto& action : cond.actions)
            if (action.code == 0x81) target = action.payload.at(0) | action.payload.at(1) << 8;
        frame.buttons.push_back(jpegs[shape.fills.at(1).bitmapId] + "@" +
                                std::to_string(shape.bounds.xmin) + "->" + std::to_string(target));
        // States in the low four bits: hit, down (pressed), over, up.
        constexpr uint8_t kOver = 0x02, kDown = 0x04;
        ArrowTint tint;
        for (const ButtonRecordView& record : button.records) {
          const std::array<int32_t, 4> add = {record.cxform.add[0], record.cxform.add[1], record.cxform.add[2],
                                              record.cxform.add[3]};
          // Later records overwrite earlier ones, and states that no record covers stay zero.
          if (record.states & kOver) tint.over = add;
          if (record.states & kDown) tint.pressed = add;
        }
        frame.tints.push_back(tint);
      }
    }
    album.frames.push_back(frame);
  }
  return album;
}

}  // namespace swftest
