/*
 * Keeps typed preferences in memory and stores them as a text file of tab-separated lines. Setters
 * and deletions only change the map and mark it dirty; flush writes it out through serialize and
 * an atomic file replacement, and reload reads it back through parse. A file that fails to load is
 * moved aside and the store starts empty. preferences() creates the shared store on demand and
 * resetPreferences drops it.
 */
#include "engine/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/data_folder.h"
#include "engine/hash.h"
#include "engine/static_reset.h"

namespace engine {
namespace {

// parse compares the first line with this text exactly, so any change to it makes existing files
// count as damaged.
constexpr std::string_view kHeader = "payload-siege preferences 1";

// Tabs and newlines separate fields and lines, and parse splits on them before it unescapes, so
// neither may appear raw in a key or text. Escaping the backslash itself keeps the mapping
// reversible. Every case here needs its counterpart in unescape.
void appendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
}

// Fails on an unknown escape or a backslash at the very end, in which case out holds only part of
// the text.
bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            default: return false;
        }
    }
    return true;
}

// Empty fields are kept, so an empty text value still gives the three fields parse expects. The
// views point into the line and live only as long as its buffer.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The whole text must be the number: 12x fails because parsing stops before the end, and an
// out-of-range value fails through the error code. from_chars ignores the locale, so files read
// the same under any language setting. The base has no effect on floats.
template <class T> bool parseNumber(std::string_view s, T& value, int base = 10) {
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(s.data(), end, value);
    } else {
        r = std::from_chars(s.data(), end, value, base);
    }
    return !s.empty() && r.ec == std::errc{} && r.ptr == end;
}

// Writes `text` to a temp file beside `target`, syncs it and renames it
// over `target`, then syncs the folder so the rename itself is durable.
bool writeAtomically(const std::filesystem::path& target, std::string_view text, std::string& error) {
    // Staying in the target's folder keeps both names on one file system, which rename requires.
    std::filesystem::path temp = target;
    temp += ".tmp";
    // Truncating lets a temp file left by an interrupted save be reused, and mode 0600 gives
    // access to the owner alone.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal arrived before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // write may take fewer bytes than asked for, so the loop continues from here.
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename does; otherwise a crash could leave the
    // target name on an incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = temp.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // rename replaces the target in one step, so a reader finds either the old file or the new
    // one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = target.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    auto folder = target.parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // best effort: some file systems refuse it
        ::close(dirFd);
    }
    return true;
}

// Owns the shared store. References returned by preferences() end with it when resetPreferences
// runs.
std::unique_ptr<PreferenceStore> g_store;

}  // namespace

// The map is sorted by key, so equal contents give identical text.
std::string PreferenceStore::serialize(const std::map<std::string, Value, std::less<>>& entries) {
    std::string text{kHeader};
    text += '\n';
    for (const auto& [key, value] : entries) {
        char number[64];
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            text += "i\t";
            appendEscaped(text, key);
            text += '\t';
            text.append(number, std::to_chars(number, number + sizeof number, *i).ptr);
        } else if (const auto* f = std::get_if<float>(&value)) {
            text += "f\t";
            appendEscaped(text, key);
            text += '\t';
            // Shortest text that reads back to the same float.
            text.append(number, std::to_chars(number, number + sizeof number, *f).ptr);
        } else {
            text += "s\t";
            appendEscaped(text, key);
            text += '\t';
            appendEscaped(text, std::get<std::string>(value));
        }
        text += '\n';
    }
    // The closing line guards against truncation and stray edits.
    char crc[16];
    // The checksum covers the header and all entry lines, but not the closing line that carries
    // it. parse must hash exactly the same range.
    auto crcEnd = std::to_chars(crc, crc + sizeof crc, crc32(text), 16).ptr;
    text += "end\t" + std::to_string(entries.size()) + '\t' + std::string(crc, crcEnd) + '\n';
    return text;
}

// Accepts a complete, consistent file or nothing: each failure goes through fail, which empties
// entries so that no partial result reaches the caller. A file with two entries has four lines:
// header, two entries and the closing line.
bool PreferenceStore::parse(std::string_view text, std::map<std::string, Value, std::less<>>& entries,
                            std::string& reason) {
    entries.clear();
    auto fail = [&](std::string why) {
        entries.clear();
        reason = std::move(why);
        return false;
    };
    std::size_t pos = 0;
    int lineNumber = 0;
    bool ended = false;
    while (pos < text.size()) {
        auto newline = text.find('\n', pos);
        // serialize ends every line with a newline, so a missing one means the text was cut short.
        if (newline == std::string_view::npos) return fail("the last line is cut off");
        std::string_view line = text.substr(pos, newline - pos);
        // Remembered so that the checksum can stop just before the closing line.
        const std::size_t lineStart = pos;
        pos = newline + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        if (ended) return fail(where + ": text after the closing line");
        if (lineNumber == 1) {
            if (line != kHeader) return fail("not a preference file (unknown first line)");
            continue;
        }
        auto fields = splitTabs(line);
        if (fields.size() != 3) return fail(where + ": expected 3 fields");
        if (fields[0] == "end") {
            std::size_t count = 0;
            std::uint32_t crc = 0;
            if (!parseNumber(fields[1], count) || !parseNumber(fields[2], crc, 16)) {
                return fail(where + ": bad closing line");
            }
            if (count != entries.size()) return fail("entry count does not match the closing line");
            if (crc != crc32(text.substr(0, lineStart))) return fail("checksum does not match");
            ended = true;
            continue;
        }
        std::string key;
        if (!unescape(fields[1], key)) return fail(where + ": bad escape in key");
        // serialize writes from a map and cannot repeat a key, so a repeat means the file was
        // changed elsewhere.
        if (entries.count(key) != 0) return fail(where + ": key appears twice");
        if (fields[0] == "i") {
            std::int32_t i = 0;
            if (!parseNumber(fields[2], i)) return fail(where + ": bad int");
            entries.emplace(std::move(key), i);
        } else if (fields[0] == "f") {
            float f = 0;
            if (!parseNumber(fields[2], f)) return fail(where + ": bad float");
            entries.emplace(std::move(key), f);
        } else if (fields[0] == "s") {
            std::string s;
            if (!unescape(fields[2], s)) return fail(where + ": bad escape in text");
            entries.emplace(std::move(key), std::move(s));
        } else {
            return fail(where + ": unknown value type");
        }
    }
    // With no text the loop never runs, and this gives a clearer reason than a missing closing
    // line.
    if (lineNumber == 0) return fail("the file is empty");
    if (!ended) return fail("the closing line is missing");
    return true;
}

void PreferenceStore::open(std::filesystem::path file) {
    file_ = std::move(file);
    reload();
}

// Replaces the memory contents with the file's, so changes not yet flushed are lost.
void PreferenceStore::reload() {
    entries_.clear();
    dirty_ = false;
    // Without a path the store lives in memory only; flush also accepts this and reports success.
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // first run: nothing stored yet
    std::ifstream in(file_, std::ios::binary);
    // One byte beyond the limit is enough to notice an oversized file without reading all of it: a
    // file exactly at the limit fills all but that byte.
    std::string content(kMaxFileBytes + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file shorter than the buffer sets the stream's fail bit, which is normal here; that is why
    // the check below uses bad() instead.
    content.resize(static_cast<std::size_t>(in.gcount()));
    std::string reason;
    const bool tooLarge = content.size() > kMaxFileBytes;
    if (!in.bad() && in.is_open() && !tooLarge && parse(content, entries_, reason)) return;
    // These two cases never reached parse, so the reason is still empty; otherwise parse has
    // already set it.
    if (!in.is_open() || in.bad()) reason = "cannot be read";
    else if (tooLarge) reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    // Moving the file away keeps the next flush from overwriting it. An earlier file with this
    // name is replaced.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        std::fprintf(stderr, "payload-siege: the preference file %s is damaged (%s); starting with empty preferences\n",
                     file_.c_str(), reason.c_str());
    } else {
        std::fprintf(stderr,
                     "payload-siege: the preference file %s is damaged (%s); starting with empty preferences, "
                     "the damaged file is kept as %s\n",
                     file_.c_str(), reason.c_str(), aside.c_str());
    }
}

// A value stored under another type gives the fallback and is not converted: getInt on a key set
// with setFloat ignores the stored number. The float and string getters follow the same rule.
std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

// Returns a copy, so the text stays valid after the entry changes or goes away.
std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string{fallback};
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string{fallback};
}

// The comparison includes the type, so replacing int 1 with float 1 counts as a change. Skipping
// equal values spares flush a rewrite of the file.
void PreferenceStore::set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string{key}, std::move(value));
    } else if (it->second == value) {
        return;  // unchanged: nothing to write
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string_view value) { set(key, std::string{value}); }

bool PreferenceStore::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PreferenceStore::deleteAll() {
    // Must be checked before clearing. When the map is already empty, dirty_ keeps its value, so
    // an earlier deletion still waiting to be saved is not forgotten.
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

// True means nothing is left to write, including when there was nothing to do. After a failure
// dirty_ stays set, so a later call tries again.
bool PreferenceStore::flush() {
    if (!dirty_ || file_.empty()) return true;
    std::string error;
    if (!writeAtomically(file_, serialize(entries_), error)) {
        std::fprintf(stderr, "payload-siege: cannot save the preferences (%s)\n", error.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

PreferenceStore& preferences() {
    // The static runs the registration once per process, even though the store may be dropped and
    // created again many times.
    static const bool registered = (registerStaticReset(resetPreferences), true);
    (void)registered;
    if (!g_store) g_store = std::make_unique<PreferenceStore>(dataFolder() / kPreferenceFileName);
    return *g_store;
}

// The next call to preferences() builds a new store.
void resetPreferences() { g_store.reset(); }

}  // namespace engine
