// The settings file's lines, each as the option it stands for: "pace=3" is
// --pace=3. Carers write the file in whatever editor the computer has, so it
// is read as those editors save it: with or without a byte-order mark, in
// UTF-16 as Notepad's "Unicode", with Windows' line ends, blanks around the
// "=", a note after the value and the dashes of the command line.
#include "settings_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "media.h"

namespace {

void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its byte-order mark, as UTF-8. Written out here because the
// standard library's converters are deprecated and iconv is missing from
// the C library of the Windows build; what is not UTF-16 (half a pair, an
// odd last byte) becomes U+FFFD, which no option takes.
std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    auto unit = [&](size_t at) {
        uint32_t first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    constexpr uint32_t Replacement = 0xFFFD;
    std::string text;
    size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        uint32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
            uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(text, code >= 0xD800 && code <= 0xDFFF ? Replacement : code);
    }
    if (at < bytes.size()) AppendUtf8(text, Replacement);
    return text;
}

// The file's text as UTF-8, whatever its byte-order mark says it is; a file
// without one is taken to be UTF-8 (or plain ASCII) already.
std::string AsUtf8(const std::string& bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
    if (bytes.rfind("\xFF\xFE", 0) == 0) return FromUtf16(bytes, false);
    if (bytes.rfind("\xFE\xFF", 0) == 0) return FromUtf16(bytes, true);
    return bytes;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) first++;
    while (last > first && IsBlank(text[last - 1])) last--;
    return text.substr(first, last - first);
}

// The line as the option it stands for, without its dashes: blanks round
// the "=" and a note after the value left out. A note starts at a "#" after
// a blank, so that a "#" inside a value (a file's name) stays part of it.
std::string OptionOnLine(const std::string& line) {
    std::string option = line;
    for (size_t k = 1; k < option.size(); k++) {
        if (option[k] == '#' && IsBlank(option[k - 1])) {
            option.erase(k);
            break;
        }
    }
    option = Trimmed(option);
    if (option.rfind("--", 0) == 0) option.erase(0, 2);
    size_t equals = option.find('=');
    if (equals != std::string::npos)
        option = Trimmed(option.substr(0, equals)) + "=" + Trimmed(option.substr(equals + 1));
    return option;
}

}  // namespace

std::string SettingsFileAsSaved(const std::string& path) {
    if (path.empty() || PlayerFileThere(path) || !PlayerFileThere(path + ".txt")) return path;
    return path + ".txt";
}

std::string ReadSettingsFile(const std::string& path, bool mustExist, int where, CarerSettings& settings,
                             std::vector<int>& lines) {
    lines.assign(CarerOptionCount, 0);
    std::string bytes, why;
    if (!ReadPlayerFile(path, bytes, &why)) {
        // Not there at all is fine unless the carer named it; there but not
        // readable is never fine, for the carer's settings would be lost.
        if (why.empty() && !mustExist) return "";
        return "cannot read the settings file " + EchoedText(path, 0) + ": " +
               (why.empty() ? std::string("there is no such file") : why);
    }
    std::string text = AsUtf8(bytes);
    size_t start = 0;
    for (int line = 1; start < text.size(); line++) {
        // A line ends at "\n", "\r\n" or a lone "\r".
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string written = Trimmed(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // Blank lines and lines starting with # are for people.
        if (written.empty() || written[0] == '#') continue;
        std::string option = OptionOnLine(written);
        std::string name = option.substr(0, option.find('='));
        // A settings file names neither another file nor whose it is.
        std::string wrong = name == "settings" || name == "player" || name.rfind("-", 0) == 0
                                ? "unknown setting " + EchoedText(written)
                                : ReadCarerOption("--" + option, where, settings);
        if (!wrong.empty()) return EchoedText(path, 0) + " line " + std::to_string(line) + ": " + wrong;
        if (const CarerOption* given = FindCarerOption(name)) lines[given - CarerOptions] = line;
    }
    return "";
}
