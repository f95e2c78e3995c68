#pragma once
// Typed handles on save-store keys. A slot holds no value: every read goes to
// the store, every write into it. A slot made with a default stores the
// default at once when the key has no value.
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/save/save_value.h"
#include "core/save_manager.h"
#include "core/tutorial_stage.h"

namespace ember {

// Thrown when the stored value is not of the slot's type.
class SaveConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace slot_detail {
// Value kinds: bool, int32_t, float, TutorialStage. Reference kinds: the *Ptr types.
template <class T> struct Kind;
template <> struct Kind<bool> { static constexpr bool isValue = true; };
template <> struct Kind<int32_t> { static constexpr bool isValue = true; };
template <> struct Kind<float> { static constexpr bool isValue = true; };
template <> struct Kind<TutorialStage> { static constexpr bool isValue = true; };
template <> struct Kind<IntArrayPtr> { static constexpr bool isValue = false; };
template <> struct Kind<IntListPtr> { static constexpr bool isValue = false; };
template <> struct Kind<StringListPtr> { static constexpr bool isValue = false; };
template <> struct Kind<CheckpointStackPtr> { static constexpr bool isValue = false; };

template <class T> SaveValue ToStored(const T& v);
// Throws SaveConversionError with the store's message when the kinds differ.
template <class T> T FromStored(const std::string& key, const SaveValue& v);

// Defined in save_slot.cpp for exactly these types.
#define EMBER_SLOT_KIND(T)                        \
  template <> SaveValue ToStored<T>(const T& v); \
  template <> T FromStored<T>(const std::string& key, const SaveValue& v);
EMBER_SLOT_KIND(bool)
EMBER_SLOT_KIND(int32_t)
EMBER_SLOT_KIND(float)
EMBER_SLOT_KIND(TutorialStage)
EMBER_SLOT_KIND(IntArrayPtr)
EMBER_SLOT_KIND(IntListPtr)
EMBER_SLOT_KIND(StringListPtr)
EMBER_SLOT_KIND(CheckpointStackPtr)
#undef EMBER_SLOT_KIND

// The message of a failed read, with `wanted` the slot's type name.
std::string ConversionMessage(const std::string& key, const SaveValue& stored, const std::string& wanted);

// What a failed read yields: the key table's fallback when it is a T, else
// T's own empty value (null for reference kinds, START for a stage).
template <class T> T FailedRead(const std::string& key);
#define EMBER_SLOT_FALLBACK(T) template <> T FailedRead<T>(const std::string& key);
EMBER_SLOT_FALLBACK(bool)
EMBER_SLOT_FALLBACK(int32_t)
EMBER_SLOT_FALLBACK(float)
EMBER_SLOT_FALLBACK(TutorialStage)
EMBER_SLOT_FALLBACK(IntArrayPtr)
EMBER_SLOT_FALLBACK(IntListPtr)
EMBER_SLOT_FALLBACK(StringListPtr)
EMBER_SLOT_FALLBACK(CheckpointStackPtr)
#undef EMBER_SLOT_FALLBACK
}  // namespace slot_detail

template <class T>
class SaveDataGeneric {
 public:
  explicit SaveDataGeneric(std::string key) : name(std::move(key)) {}
  SaveDataGeneric(std::string key, T def) : name(std::move(key)) {
    SaveManager::SetDefault(name, slot_detail::ToStored<T>(def));
  }
  std::string name;

  // Only looks up. A value-kind read of a missing key, or of a value of
  // another kind (which a key of the save key table never holds: the store
  // judges what it is given), reads as the fallback; a reference-kind read of
  // a missing key yields null.
  T Value() const {
    try {
      return ValueOrThrow();
    } catch (const SaveConversionError&) {
      return slot_detail::FailedRead<T>(name);
    }
  }
  // Throws SaveConversionError with the conversion message instead.
  T ValueOrThrow() const { return slot_detail::FromStored<T>(name, SaveManager::GetData(name)); }
  void SetValue(T v) { SaveManager::SetData(name, slot_detail::ToStored<T>(v)); }
};

}  // namespace ember
