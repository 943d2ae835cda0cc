#pragma once
// The pinyin initial of every CJK ideograph from U+4E00 to U+9FA5, generated at build time.

namespace common {

inline constexpr char32_t kPinyinFirst = 0x4E00;
inline constexpr char32_t kPinyinLast = 0x9FA5;
inline constexpr int kPinyinCount = int(kPinyinLast - kPinyinFirst) + 1;

// Lower-case initial letter per character, ' ' for a character without a known reading.
extern const char kPinyinInitials[kPinyinCount + 1];

}  // namespace common
