#pragma once

#include <optional>

#include "swf/core/Rect.h"
#include "swf/core/Tag.h"
#include "swf/shapes/ShapeRecords.h"
#include "swf/shapes/StyleRecords.h"

namespace swf {

// SHAPEWITHSTYLE: the style arrays, their index widths and the shape records.
class ShapeWithStyle {
 public:
  ShapeWithStyle(FillStyleArray fillStyles, LineStyleArray lineStyles);
  void AddRecord(std::unique_ptr<ShapeRecord> record) { records_.push_back(std::move(record)); }
  void Write(SwfBuffer& buffer) const;

 private:
  FillStyleArray fillStyles_;
  LineStyleArray lineStyles_;
  // The index widths that fit the style counts.
  ShapeWriteContext widths_;
  ShapeRecordList records_;
};

// DefineShape3 (code 32). Built in order: styles, FinishStyles, records.
class DefineShape3Tag : public CharacterTag {
 public:
  explicit DefineShape3Tag(const Rect& bounds) : bounds_(bounds) {}

  // Each returns the 1-based index of the new style.
  int AddFillStyle(std::unique_ptr<FillStyle> fill);
  int AddLineStyle(uint16_t width, Color color);
  void FinishStyles();
  void AddRecord(std::unique_ptr<ShapeRecord> record) { shape_->AddRecord(std::move(record)); }

  void Write(SwfBuffer& buffer) const override;

 private:
  Rect bounds_;
  FillStyleArray fillStyles_;
  LineStyleArray lineStyles_;
  std::optional<ShapeWithStyle> shape_;
};

}  // namespace swf
