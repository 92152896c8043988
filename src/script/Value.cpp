#include "script/Value.h"

#include <charconv>
#include <cstring>
#include <new>

namespace velto {
namespace detail {

StrRep* StrRep::Allocate(std::size_t size) {
    void* memory = ::operator new(sizeof(StrRep) + size + 1);
    auto* rep = new (memory) StrRep{1, static_cast<std::uint32_t>(size)};
    rep->Data()[size] = '\0';
    return rep;
}

StrRep* StrRep::Empty() {
    // Allocated once and held by this pointer for the whole run, so its count never drops
    // to zero.
    static StrRep* const empty = Allocate(0);
    empty->AddRef();
    return empty;
}

void StrRep::Free(StrRep* rep) {
    rep->~StrRep();
    ::operator delete(rep);
}

} // namespace detail

Value Value::String(std::string_view text) {
    if (text.empty()) return EmptyString();
    // Nothing the language builds is longer; outside text is cut there rather than wrapped.
    if (text.size() > kMaxStringLength) text = text.substr(0, kMaxStringLength);
    StringBuilder builder(text.size());
    std::memcpy(builder.data(), text.data(), text.size());
    return builder.Finish();
}

bool Value::ExactlyEquals(const Value& o) const {
    if (IsString() != o.IsString()) return false;
    if (IsString()) return StringPart() == o.StringPart();
    return m_real == o.m_real;
}

std::string Value::DebugString() const {
    if (IsString()) return "\"" + std::string(StringPart()) + "\"";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, m_real);
    if (ec != std::errc{}) return "?";
    return std::string(buffer, end);
}

} // namespace velto
