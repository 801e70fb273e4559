/*
 * Packs the JSON files under a folder into one binary file and later hands their values back
 * without parsing text. Write encodes each file into an entry with its size, time and digest,
 * while the strings gather in one shared table that is put ahead of the entries. Find opens the
 * file on first need; Open indexes the entries but leaves their values encoded, and Find decodes
 * the one it is asked for afresh. The string table and the entry map hold views into _bytes, so
 * they are filled after it and dropped together with it. Once set aside, the cache stays so.
 */
#include "engine/storage/AssetCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/JsonParser.h"
#include "engine/storage/Sha1.h"
#include "engine/storage/WholeFile.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'L', 'W', 'A', 'C'};
// Open accepts only this exact number, so a change to the layout or to the tags needs a new one,
// or older files would be misread.
constexpr std::uint8_t kFormat = 2;

// The numbers themselves are stored in the file, so their order is part of the format. Separate
// tags for unsigned and signed integers let a value come back with the same JSON number type.
enum Tag : std::uint8_t {
    kNull,
    kFalse,
    kTrue,
    kUnsigned,  // varint
    kNegative,  // varint of -(n + 1)
    kSigned,    // a signed integer that is not negative, varint
    kFloat,     // 4 bytes, exactly the double it stands for
    kDouble,    // 8 bytes
    kString,    // varint index into the table
    kArray,     // varint count, then the items
    kObject,    // varint count, then (key index, value) in key order
};

// ---- writing

class Encoder {
public:
    void Value(const nlohmann::json& v, std::string& out) {
        using T = nlohmann::json::value_t;
        switch (v.type()) {
            case T::null: out += char(kNull); return;
            case T::boolean: out += char(v.get<bool>() ? kTrue : kFalse); return;
            case T::number_unsigned: out += char(kUnsigned); return Varint(v.get<std::uint64_t>(), out);
            case T::number_integer: {
                const std::int64_t n = v.get<std::int64_t>();
                out += char(n < 0 ? kNegative : kSigned);
                // Adding one before negating keeps the lowest int64 in range; -5 is stored as 4
                // and -1 as 0.
                return Varint(n < 0 ? std::uint64_t(-(n + 1)) : std::uint64_t(n), out);
            }
            case T::number_float: {
                const double d = v.get<double>();
                const float f = float(d);
                // NaN is unequal even to itself, so it needs its own test to take the short form.
                // 0.5 survives the trip through float and takes 4 bytes; 0.1 does not and takes 8.
                if (double(f) == d || d != d) {
                    out += char(kFloat);
                    return Bytes(&f, sizeof f, out);
                }
                out += char(kDouble);
                return Bytes(&d, sizeof d, out);
            }
            case T::string: out += char(kString); return Varint(Intern(v.get_ref<const std::string&>()), out);
            case T::array:
                out += char(kArray);
                Varint(v.size(), out);
                for (const nlohmann::json& item : v) Value(item, out);
                return;
            case T::object:
                out += char(kObject);
                Varint(v.size(), out);
                for (const auto& [key, item] : v.items()) {
                    Varint(Intern(key), out);
                    Value(item, out);
                }
                return;
            default: throw std::runtime_error("a value JSON text cannot hold");
        }
    }
    std::uint64_t Intern(const std::string& s) {
        // The candidate index is the table's size before the push, hence the string's position
        // there; a string seen before keeps its first index. "a", "b", "a" gives 0, 1, 0.
        const auto [it, added] = _index.try_emplace(s, _strings.size());
        if (added) _strings.push_back(s);
        return it->second;
    }
    const std::vector<std::string>& strings() const { return _strings; }

    static void Varint(std::uint64_t n, std::string& out) {
        // Seven bits at a time, lowest first, with the high bit saying that more follow: 300
        // becomes 0xAC 0x02.
        while (n >= 0x80) {
            out += char(std::uint8_t(n) | 0x80);
            n >>= 7;
        }
        out += char(n);
    }
    // Copies memory as it lies, so floats and doubles keep the machine's byte order, while U32
    // fixes its own.
    static void Bytes(const void* p, std::size_t n, std::string& out) {
        out.append(static_cast<const char*>(p), n);
    }
    static void U32(std::uint32_t n, std::string& out) {
        for (int i = 0; i < 4; ++i) out += char(std::uint8_t(n >> (8 * i)));
    }

private:
    std::unordered_map<std::string, std::uint64_t> _index;
    std::vector<std::string> _strings;
};

// A file's size and modification time in nanoseconds, or nothing when it is not there.
std::optional<std::pair<std::uint64_t, std::int64_t>> Stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return std::pair{std::uint64_t(st.st_size),
                     std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// ---- reading: every read is checked against the end, and a fault throws (the cache is set aside)

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks forward over bytes it does not own; the views it returns point into them and live no
// longer than they do. The string table is null while that table itself is being read, and String
// then throws.
class Decoder {
public:
    Decoder(std::string_view bytes, const std::vector<std::string_view>* strings)
        : _p(bytes.data()), _end(bytes.data() + bytes.size()), _strings(strings) {}

    std::uint64_t Varint() {
        std::uint64_t n = 0;
        // Shifts 0 to 63 make ten groups, enough for 64 bits; a tenth byte that still asks for
        // more is damage.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            n |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return n;
        }
        throw Damaged("a number runs on");
    }
    std::uint8_t Byte() {
        if (_p >= _end) throw Damaged("cut short");
        return std::uint8_t(*_p++);
    }
    std::string_view Take(std::size_t n) {
        // Compares with the bytes left instead of advancing _p first, so a huge n from the file
        // cannot carry the pointer past the end.
        if (std::size_t(_end - _p) < n) throw Damaged("cut short");
        std::string_view s(_p, n);
        _p += n;
        return s;
    }
    std::uint32_t U32() {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= std::uint32_t(Byte()) << (8 * i);
        return n;
    }
    std::string_view String() {
        const std::uint64_t i = Varint();
        if (!_strings || i >= _strings->size()) throw Damaged("a string index is out of range");
        return (*_strings)[i];
    }
    bool AtEnd() const { return _p == _end; }
    std::size_t Offset(const char* base) const { return std::size_t(_p - base); }

    nlohmann::json Value(int depth = 0) {
        // Each level of nesting is a further call on the stack, so a limit keeps a damaged file
        // from exhausting it. The outermost value is depth 0.
        if (depth > 256) throw Damaged("nested too deep");
        switch (Byte()) {
            case kNull: return nullptr;
            case kFalse: return false;
            case kTrue: return true;
            case kUnsigned: return Varint();
            case kNegative: {
                const std::uint64_t n = Varint();
                if (n > std::uint64_t(INT64_MAX)) throw Damaged("a number out of range");
                return -std::int64_t(n) - 1;
            }
            case kSigned: {
                const std::uint64_t n = Varint();
                if (n > std::uint64_t(INT64_MAX)) throw Damaged("a number out of range");
                return std::int64_t(n);
            }
            case kFloat: {
                float f;
                std::memcpy(&f, Take(sizeof f).data(), sizeof f);
                return double(f);
            }
            case kDouble: {
                double d;
                std::memcpy(&d, Take(sizeof d).data(), sizeof d);
                return d;
            }
            case kString: return std::string(String());
            case kArray: {
                const std::uint64_t n = Varint();
                // An item takes at least its tag byte, so a count above the bytes left is
                // impossible. The test must come before reserve, which would otherwise ask for
                // whatever amount the file names.
                if (n > std::uint64_t(_end - _p)) throw Damaged("a list is longer than the file");
                nlohmann::json a = nlohmann::json::array();
                auto& items = a.get_ref<nlohmann::json::array_t&>();
                items.reserve(n);
                for (std::uint64_t i = 0; i < n; ++i) items.push_back(Value(depth + 1));
                return a;
            }
            case kObject: {
                const std::uint64_t n = Varint();
                if (n > std::uint64_t(_end - _p)) throw Damaged("an object is longer than the file");
                nlohmann::json o = nlohmann::json::object();
                auto& fields = o.get_ref<nlohmann::json::object_t&>();
                for (std::uint64_t i = 0; i < n; ++i) {
                    // The key is read in its own statement because the order in which call
                    // arguments are evaluated is not fixed, and the key comes first in the file.
                    std::string key(String());
                    // Keys arrive sorted, so the hint at the end makes an insertion cheap; a
                    // repeated key takes the later value.
                    fields.insert_or_assign(fields.end(), std::move(key), Value(depth + 1));
                }
                return o;
            }
            default: throw Damaged("an unknown tag");
        }
    }

private:
    const char* _p;
    const char* _end;
    const std::vector<std::string_view>* _strings;
};

}  // namespace

AssetCache::Digest AssetCache::Sha1(std::string_view bytes) {
    return engine::Sha1(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool AssetCache::Write(const std::string& root, const std::string& file, std::string* error) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // An error while listing ends the loop and stays in ec, so a partial list is not written out
    // as if it were whole.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(fs::relative(it->path(), root).generic_string());
    if (ec) {
        if (error) *error = "cannot list " + root + ": " + ec.message();
        return false;
    }
    // The order of a directory listing is unspecified; sorting fixes the order of the entries and
    // of the string indices.
    std::sort(paths.begin(), paths.end());
    Encoder encoder;
    JsonParser parser;
    std::string entries;
    std::uint32_t count = 0;
    for (const std::string& rel : paths) {
        // The stamp is taken before the text: a file changed in between then carries an older
        // stamp, so Find falls back to comparing hashes.
        const auto stamp = Stamp(root + "/" + rel);
        const std::optional<std::string> text = ReadWholeFile(root + "/" + rel);
        if (!text || !stamp) {
            if (error) *error = "cannot read " + rel;
            return false;
        }
        // A file the parser rejects gets an empty entry: it is read as text, where its fault is
        // reported, for as long as it is unchanged.
        std::string blob;
        try {
            encoder.Value(parser.Parse(*text), blob);
        } catch (const nlohmann::json::exception&) {
            blob.clear();
        }
        Encoder::Varint(encoder.Intern(rel.substr(0, rel.size() - 5)), entries);
        const Digest digest = Sha1(*text);
        Encoder::Bytes(digest.data(), digest.size(), entries);
        Encoder::Varint(stamp->first, entries);
        Encoder::Varint(std::uint64_t(stamp->second), entries);
        // Of fixed width and ahead of the value, so that Open can step over the value without
        // decoding it.
        Encoder::U32(std::uint32_t(blob.size()), entries);
        entries += blob;
        ++count;
    }
    std::string out(kMagic, sizeof kMagic);
    out += char(kFormat);
    Encoder::U32(std::uint32_t(encoder.strings().size()), out);
    for (const std::string& s : encoder.strings()) {
        Encoder::Varint(s.size(), out);
        out += s;
    }
    Encoder::U32(count, out);
    out += entries;

    // Beside the target, so the rename stays within one file system and readers see either the old
    // file or the whole new one; the process id keeps concurrent writers apart.
    const std::string temporary = file + ".tmp-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first in the test so that it runs even after a short write, and its result
    // counts because buffered bytes may fail only there.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        if (error) *error = "cannot write " + file;
    }
    return ok;
}

void AssetCache::SetAside(const std::string& why) {
    _state = State::SetAside;
    _entries.clear();
    _strings.clear();
    _bytes = std::string();
    Log::Info("Asset cache \"" + _file + "\" " + why + ": the assets are read from their JSON text");
}

bool AssetCache::Open() {
    std::optional<std::string> bytes = ReadWholeFile(_file);
    if (!bytes) {
        SetAside("is missing");
        return false;
    }
    _bytes = std::move(*bytes);
    try {
        Decoder d(_bytes, nullptr);
        if (d.Take(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic) || d.Byte() != kFormat)
            throw Damaged("not a cache of this format");
        const std::uint32_t strings = d.U32();
        // A string takes at least its length byte, so this bounds the reserve below.
        if (strings > _bytes.size()) throw Damaged("a string table longer than the file");
        _strings.reserve(strings);
        for (std::uint32_t i = 0; i < strings; ++i) _strings.push_back(d.Take(d.Varint()));
        // Starts where the first decoder stopped, now that the table is there to resolve indices.
        Decoder entries(std::string_view(_bytes).substr(d.Offset(_bytes.data())), &_strings);
        const std::uint32_t count = entries.U32();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view path = entries.String();
            Entry e{};
            const std::string_view digest = entries.Take(e.digest.size());
            std::memcpy(e.digest.data(), digest.data(), digest.size());
            e.sourceSize = entries.Varint();
            e.sourceTime = std::int64_t(entries.Varint());
            e.size = entries.U32();
            const std::string_view blob = entries.Take(e.size);
            e.offset = std::size_t(blob.data() - _bytes.data());
            _entries[path] = e;
        }
        if (!entries.AtEnd()) throw Damaged("has bytes past its last entry");
    } catch (const Damaged& e) {
        SetAside(std::string("is damaged (") + e.what() + ")");
        return false;
    }
    _state = State::Open;
    return true;
}

std::optional<nlohmann::json> AssetCache::Find(std::string_view path, const std::string& source) {
    if (_state == State::SetAside) return std::nullopt;
    const auto stamp = Stamp(source);
    if (!stamp) return std::nullopt;  // no such file: the caller says so
    if (_state == State::Unopened && !Open()) return std::nullopt;
    const auto it = _entries.find(path);
    if (it == _entries.end()) {
        SetAside("is older than the assets (it has no \"" + std::string(path) + "\")");
        return std::nullopt;
    }
    // A different stamp alone does not prove a change: copying a file can give the same text a new
    // time, so the hash decides.
    if (stamp->first != it->second.sourceSize || stamp->second != it->second.sourceTime) {
        const std::optional<std::string> text = ReadWholeFile(source);
        if (!text || Sha1(*text) != it->second.digest) {
            SetAside("is older than the assets (\"" + std::string(path) + ".json\" has changed)");
            return std::nullopt;
        }
    }
    // An encoded value has at least a tag byte, so size 0 marks a file the parser rejected. The
    // caller gets nothing, but the cache stays in use for the other files.
    if (it->second.size == 0) return std::nullopt;
    try {
        // The decoder is held to this entry's bytes, so a bad value cannot run on into the next
        // one; bytes left over count as damage too.
        Decoder d(std::string_view(_bytes).substr(it->second.offset, it->second.size), &_strings);
        nlohmann::json value = d.Value();
        if (!d.AtEnd()) throw Damaged("an entry has bytes past its value");
        ++_hits;
        return value;
    } catch (const Damaged& e) {
        SetAside(std::string("is damaged (") + e.what() + ")");
        return std::nullopt;
    }
}

}  // namespace engine
