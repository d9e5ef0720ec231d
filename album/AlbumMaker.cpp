#include "album/AlbumMaker.h"

AlbumMaker::AlbumMaker(UserInterface& ui) : ui_(ui) {}

AlbumMaker::~AlbumMaker() = default;

bool AlbumMaker::Create(const AlbumRequest&) { return false; }
