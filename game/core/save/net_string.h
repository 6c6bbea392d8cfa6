#pragma once
// A saved string that may be null, as the files can store one: a null name
// must come back null and be written back as null, not as "".
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace save {

class NetString {
public:
    NetString() = default;  // null
    NetString(std::string text) : text_(std::move(text)), null_(false) {}
    NetString(const char* text) : text_(text), null_(false) {}
    static NetString null() { return {}; }

    bool isNull() const { return null_; }
    // The text; "" for null.
    const std::string& str() const { return text_; }
    std::string_view view() const { return text_; }
    bool empty() const { return text_.empty(); }

    friend bool operator==(const NetString& a, const NetString& b) { return a.null_ == b.null_ && a.text_ == b.text_; }
    // Null never equals a text, not even "".
    friend bool operator==(const NetString& a, std::string_view b) { return !a.null_ && a.text_ == b; }
    friend bool operator==(const NetString& a, const std::string& b) { return !a.null_ && a.text_ == b; }
    friend bool operator==(const NetString& a, const char* b) { return !a.null_ && a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const NetString& s) {
        return s.null_ ? out << "(null)" : out << '"' << s.text_ << '"';
    }

private:
    std::string text_;
    bool null_ = true;
};

}  // namespace save
