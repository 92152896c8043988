#pragma once
// Value: the scripting language's only data type, a real (double) or a byte string.
//
// Layout (16 bytes, pinned below):
//
//   +-----------------+-----------------+
//   | StrRep* m_str   | double m_real   |
//   +-----------------+-----------------+
//     null: a real       the number; 0 for a string
//
// A string value always has a representation, even when empty (a shared, never freed empty
// one), so the kind is simply "m_str is set". The two accessors that built-in functions use,
// RealPart() and StringPart(), read "the real part" of a string as 0 and "the string part" of a
// real as empty, which the layout gives without a branch on the kind for RealPart().
//
// Strings are immutable, reference-counted and may hold any byte, including 0. Copies share
// the bytes. The counts are not atomic: values belong to the one game thread.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Copies, moves and releases are a test and a count or nothing at all; they are always inlined,
// including into the interpreter's dispatch loop, which is too large for the compiler to do so
// on its own.
#define VELTO_VALUE_INLINE [[gnu::always_inline]] inline

namespace velto {

// The longest string the language builds; longer results are the error "String too long.".
inline constexpr std::size_t kMaxStringLength = 0x7FFFFFFF;

namespace detail {

// The shared bytes of a string value: a header followed by size bytes and a terminating 0.
struct StrRep {
    std::uint32_t refs;
    std::uint32_t size;

    char* Data() { return reinterpret_cast<char*>(this + 1); }
    const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view View() const { return {Data(), size}; }

    // A new representation with refs = 1 and room for size bytes (content uninitialised
    // except the terminator). The caller guarantees size <= kMaxStringLength.
    static StrRep* Allocate(std::size_t size);
    static StrRep* Empty();
    void AddRef() { ++refs; }
    void Release() {
        if (--refs == 0) Free(this);
    }

private:
    static void Free(StrRep* rep);
};

} // namespace detail

class Value {
public:
    // The kind numbers are those of the constants ty_real and ty_string.
    enum Kind : std::int32_t { kReal = 0, kString = 1 };

    // The real 0.
    Value() = default;
    // Implicit on purpose: a double is a real value wherever a Value is expected.
    Value(double real) : m_real(real) {}
    // A string value holding a copy of the bytes (at most kMaxStringLength of them).
    static Value String(std::string_view text);
    static Value EmptyString() { return Value(detail::StrRep::Empty(), Adopt{}); }

    VELTO_VALUE_INLINE Value(const Value& o) : m_str(o.m_str), m_real(o.m_real) {
        if (m_str) m_str->AddRef();
    }
    VELTO_VALUE_INLINE Value(Value&& o) noexcept : m_str(std::exchange(o.m_str, nullptr)), m_real(o.m_real) {}
    VELTO_VALUE_INLINE Value& operator=(const Value& o) {
        if (o.m_str) o.m_str->AddRef();
        if (m_str) m_str->Release();
        m_str = o.m_str;
        m_real = o.m_real;
        return *this;
    }
    VELTO_VALUE_INLINE Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            if (m_str) m_str->Release();
            m_str = std::exchange(o.m_str, nullptr);
            m_real = o.m_real;
        }
        return *this;
    }
    VELTO_VALUE_INLINE ~Value() {
        if (m_str) m_str->Release();
    }

    Kind kind() const { return m_str ? kString : kReal; }
    bool IsReal() const { return m_str == nullptr; }
    bool IsString() const { return m_str != nullptr; }

    // The number of a real; 0 for a string.
    double RealPart() const { return m_real; }
    // The bytes of a string; empty for a real. Valid while this value (or a copy) lives.
    std::string_view StringPart() const { return m_str ? m_str->View() : std::string_view{}; }

    VELTO_VALUE_INLINE void SetReal(double real) {
        if (m_str) {
            m_str->Release();
            m_str = nullptr;
        }
        m_real = real;
    }
    void SetString(std::string_view text) { *this = String(text); }

    // A value is true when it is a real of at least 0.5.
    bool IsTrue() const { return m_str == nullptr && m_real >= 0.5; }
    // The real +0 exactly (what a new value holds); -0 is not.
    bool IsRealZero() const { return m_str == nullptr && std::bit_cast<std::uint64_t>(m_real) == 0; }

    // Same kind and the same number (exactly) or the same bytes; used by switch matching.
    bool ExactlyEquals(const Value& o) const;

    // For tests and messages only.
    std::string DebugString() const;

private:
    friend class StringBuilder;
    struct Adopt {};
    Value(detail::StrRep* rep, Adopt) : m_str(rep) {}

    detail::StrRep* m_str = nullptr;
    double m_real = 0.0;
};

static_assert(sizeof(Value) == 16, "Value is a pointer and a double");

// Builds a string value of a known length in place (one allocation, no copy).
class StringBuilder {
public:
    // length must not exceed kMaxStringLength.
    explicit StringBuilder(std::size_t length) : m_rep(detail::StrRep::Allocate(length)) {}
    StringBuilder(const StringBuilder&) = delete;
    StringBuilder& operator=(const StringBuilder&) = delete;
    ~StringBuilder() {
        if (m_rep) m_rep->Release();
    }
    char* data() { return m_rep->Data(); }
    Value Finish() { return Value(std::exchange(m_rep, nullptr), Value::Adopt{}); }

private:
    detail::StrRep* m_rep;
};

} // namespace velto
