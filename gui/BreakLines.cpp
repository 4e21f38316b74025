// Breaking a caption into display lines with the component's font.
//
// A line ends at a line feed, at the two-character escape backslash-n, or before the first
// character that makes it as wide as the available width or wider; such a line is broken at
// the last space before that point when there is one. Other control bytes are dropped. Every
// line takes at least one character, so breaking ends even when nothing fits.
#include "gui/Component.h"

namespace Tamb::Gui {

void CComponent::BreakLines(const std::string& text, Rect& rect, std::vector<std::string>& lines,
                            bool measure) const {
    lines.clear();
    if (font_ == nullptr) {
        return;
    }
    const std::int64_t available = static_cast<std::int64_t>(rect.right) - rect.left;
    std::string rest = text;
    std::size_t cursor = 0;
    while (!rest.empty()) {
        if (cursor >= rest.size()) {
            lines.push_back(rest);
            break;
        }
        const auto c = static_cast<unsigned char>(rest[cursor]);
        if (c == '\n') {
            lines.push_back(rest.substr(0, cursor));
            rest.erase(0, cursor + 1);
            cursor = 0;
            continue;
        }
        if (c < 0x20) {
            rest.erase(cursor, 1);
            continue;
        }
        if (c == '\\' && cursor + 1 < rest.size() && rest[cursor + 1] == 'n') {
            lines.push_back(rest.substr(0, cursor));
            rest.erase(0, cursor + 2);
            cursor = 0;
            continue;
        }
        if (font_->TextWidth(rest.substr(0, cursor + 1)) < available) {
            ++cursor;
            continue;
        }
        // The character at the cursor does not fit.
        std::size_t space = std::string::npos;
        for (std::size_t at = cursor; at >= 1; --at) {
            if (rest[at] == ' ') {
                space = at;
                break;
            }
        }
        if (space != std::string::npos) {
            lines.push_back(rest.substr(0, space));
            rest.erase(0, space + 1);
        } else {
            const std::size_t take = cursor == 0 ? 1 : cursor;
            lines.push_back(rest.substr(0, take));
            rest.erase(0, take);
        }
        cursor = 0;
    }
    if (measure) {
        int widest = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, font_->TextWidth(line));
        }
        const std::int64_t height =
            static_cast<std::int64_t>(lines.size()) * font_->TextHeight(std::string());
        rect = {0, 0, widest, static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX))};
    }
}

}  // namespace Tamb::Gui
