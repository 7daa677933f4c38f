// frandle-tool tagfile dump FILE: the parsed tree of a tag file as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "data/TagFile.h"
#include "tools/tool/Command.h"

namespace {

// A JSON string; bytes that are not valid UTF-8 become U+FFFD so the output is always valid JSON.
void AppendQuoted(std::string& out, std::string_view text)
{
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // ASCII is handled byte by byte. Quotes, backslashes and control characters must be
        // escaped in JSON; 0x7f is escaped here as well.
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // The lead byte tells the sequence length. Zero marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        // Gathers the code point from the lead byte's payload and six bits per following byte. E2
        // 82 AC starts at 2, becomes 130, then 8364, which is U+20AC.
        char32_t cp = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; valid && k < length; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. A lower value is an
        // overlong form and is refused, as C0 80 is for U+0000; surrogates and values above
        // 0x10FFFF are refused as well.
        static constexpr char32_t MINIMUM[] = { 0, 0, 0x80, 0x800, 0x10000 };
        valid = valid && cp >= MINIMUM[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            out.append(text.substr(i, static_cast<size_t>(length)));
            i += static_cast<size_t>(length);
        } else {
            out += "\\ufffd";
            // Only one byte is skipped after a bad sequence, so valid text right behind it is
            // still read. A broken sequence can therefore yield several replacement characters.
            ++i;
        }
    }
    out += '"';
}

// Writes null for a directory without an attribute, which keeps it apart from one whose attribute
// is an empty string.
void AppendAttribute(std::string& out, const TagDir& dir)
{
    out += "\"attribute\": ";
    if (dir.m_attribute) {
        AppendQuoted(out, *dir.m_attribute);
    } else {
        out += "null";
    }
}

// Written without recursion: a hostile file can nest directories a million deep.
std::string TreeJson(const TagFile& file, bool loaded)
{
    std::string out = loaded ? "{\"loaded\": true, \"root\": {\"name\": " : "{\"loaded\": false, \"root\": {\"name\": ";
    AppendQuoted(out, file.m_root.m_name);
    out += ", ";
    AppendAttribute(out, file.m_root);
    out += ", \"nodes\": [";
    // One open directory: next is the index of the child to write when the loop comes back to it.
    struct Frame {
        const TagDir* dir;
        size_t next;
    };
    std::vector<Frame> stack { { &file.m_root, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // All children are written, so this closes the directory's node list and object. For the
        // root it closes the "root" object, and the brace added at the return closes the outermost
        // one.
        if (frame.next == frame.dir->m_nodes.size()) {
            out += "]}";
            stack.pop_back();
            continue;
        }
        if (frame.next > 0) {
            out += ", ";
        }
        // next moves on before the child is written, so the parent resumes at the following child
        // once a nested directory is closed.
        const TagNode& node = *frame.dir->m_nodes[frame.next++];
        if (node.IsLine()) {
            const auto& line = static_cast<const TagLine&>(node);
            out += "{\"line\": ";
            AppendQuoted(out, line.m_name);
            out += ", \"args\": [";
            for (size_t i = 0; i < line.m_tags.size(); ++i) {
                if (i > 0) {
                    out += ", ";
                }
                AppendQuoted(out, line.m_tags[i]);
            }
            out += "]}";
        } else {
            const auto& dir = static_cast<const TagDir&>(node);
            out += "{\"dir\": ";
            AppendQuoted(out, dir.m_name);
            out += ", ";
            AppendAttribute(out, dir);
            out += ", \"nodes\": [";
            // push_back may move the stack's storage and leave frame dangling, so frame must not
            // be used after this. node and dir refer to the tree and stay valid.
            stack.push_back({ &dir, 0 });
        }
    }
    return out + "}";
}

int Tagfile(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return ToolCommand::Fail("tagfile", "missing a command, dump");
    }
    if (args[0] != "dump") {
        return ToolCommand::Fail("tagfile", "unknown command '" + args[0] + "', dump");
    }
    if (args.size() != 2) {
        return ToolCommand::Fail("tagfile", args.size() < 2 ? "dump needs a FILE" : "dump takes one FILE");
    }
    TagFile file;
    // A failed load does not end the command: the tree is printed either way, with "loaded" and
    // the exit code telling the two apart.
    bool loaded = file.Load(args[1]) == TagFile::LOAD_OK;
    std::string json = TreeJson(file, loaded);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return loaded ? 0 : 1;
}

} // namespace

constexpr const char* USAGE = "tagfile dump: the parsed tree of a tag file as JSON\n"
                              "usage: frandle-tool tagfile dump FILE\n"
                              "prints the parsed tree as JSON; exits 0 when the text loaded, 1 when it did not\n"
                              "(the tree read before the failure is still printed)\n";

FRANDLE_TOOL_COMMAND(tagfile, Tagfile, USAGE);
