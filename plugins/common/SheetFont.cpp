#include "plugins/common/SheetFont.h"

#include "plugins/common/RendererBase.h"

namespace Vantor::Plugin {

// Bridge to the bitmap font class; filled in once that class is available.
struct SheetFont::Impl {};

SheetFont::SheetFont(RendererBase& /*renderer*/, Tamb::IEnvironment* /*environment*/)
    : impl_(std::make_unique<Impl>()) {}

SheetFont::~SheetFont() = default;

bool SheetFont::Load(const char* /*path*/, int /*flags*/, std::uint32_t /*colourKey*/) {
    return false;
}

int SheetFont::TextWidth(const std::string& /*text*/) {
    return 0;
}

int SheetFont::TextHeight(const std::string& /*text*/) {
    return 0;
}

int SheetFont::LetterSpacing() {
    return 0;
}

void SheetFont::Draw(X2dRenderer& /*renderer*/, int /*x*/, int /*y*/, const char* /*text*/,
                     std::uint32_t /*colour*/) {}

}  // namespace Vantor::Plugin
