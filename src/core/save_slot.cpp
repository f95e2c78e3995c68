/*
 * Converts between the typed slots of SaveDataGeneric and the SaveValue variant the store holds. A
 * write passes through ToStored into SaveManager::SetData; a read takes what GetData returned
 * through FromStored, which throws SaveConversionError when the kinds differ.
 * SaveDataGeneric::Value catches that and asks FailedRead for a substitute, which is returned but
 * not written back. Value kinds need a stored value, while reference kinds accept null.
 */
#include "core/save_slot.h"

#include "core/save/save_keys.h"

namespace ember {

namespace {

// The slot's own type, named like a stored value of that type.
template <class T> std::string NameOf() {
  // A pointer type is named through a newly made empty object, so SaveValueTypeName is not handed
  // a null pointer.
  if constexpr (requires { typename T::element_type; })
    return SaveValueTypeName(SaveValue(std::make_shared<typename T::element_type>()));
  else
    return SaveValueTypeName(SaveValue(T{}));
}

// Being noreturn lets Unbox and Shared end on this call without a return value.
[[noreturn]] void Fail(const std::string& key, const SaveValue& v, const std::string& wanted) {
  throw SaveConversionError(slot_detail::ConversionMessage(key, v, wanted));
}

// Value kinds: the stored value must be exactly T.
template <class T> T Unbox(const std::string& key, const SaveValue& v) {
  // The match is exact, with no numeric conversion: an int32_t 1 read as a float fails. A missing
  // key arrives as monostate and fails too, which is how Value() comes to the fallback.
  if (auto* x = std::get_if<T>(&v)) return *x;
  Fail(key, v, NameOf<T>());
}

// Reference kinds: null reads as null, anything else must be a T.
template <class P> P Shared(const std::string& key, const SaveValue& v) {
  if (IsNull(v)) return nullptr;
  if (auto* x = std::get_if<P>(&v)) return *x;
  Fail(key, v, NameOf<P>());
}

template <class P> SaveValue StoreShared(const P& p) {
  // Null is stored as monostate, what GetData gives for an absent key, so SetDefault still sees a
  // key without a value.
  if (!p) return std::monostate{};
  // The stored value shares the caller's object; no copy is made here.
  return p;
}

}  // namespace

namespace slot_detail {

std::string ConversionMessage(const std::string& key, const SaveValue& stored, const std::string& wanted) {
  return "Error converting saved value to the correct saved data " + key + " is saved as a type " +
         SaveValueTypeName(stored) +
         ". This can be caused by data be saved under the same name or a variable changing what variable is saved "
         "there.\n"
         "   at SaveDataGeneric`1[" +
         wanted + "].get_Value()";
}

template <> SaveValue ToStored<bool>(const bool& v) { return v; }
template <> SaveValue ToStored<int32_t>(const int32_t& v) { return v; }
template <> SaveValue ToStored<float>(const float& v) { return v; }
template <> SaveValue ToStored<TutorialStage>(const TutorialStage& v) {
  // The wrapper keeps a stage apart from a plain int32_t in the variant.
  return TutorialStageValue{static_cast<int32_t>(v)};
}
template <> SaveValue ToStored<IntArrayPtr>(const IntArrayPtr& v) { return StoreShared(v); }
template <> SaveValue ToStored<IntListPtr>(const IntListPtr& v) { return StoreShared(v); }
template <> SaveValue ToStored<StringListPtr>(const StringListPtr& v) { return StoreShared(v); }
template <> SaveValue ToStored<CheckpointStackPtr>(const CheckpointStackPtr& v) { return StoreShared(v); }

template <> bool FromStored<bool>(const std::string& key, const SaveValue& v) { return Unbox<bool>(key, v); }
template <> float FromStored<float>(const std::string& key, const SaveValue& v) { return Unbox<float>(key, v); }

// The stage and a 32-bit integer share their underlying type and read as each other.
template <> int32_t FromStored<int32_t>(const std::string& key, const SaveValue& v) {
  // A stored MAP1 reads as 1.
  if (auto* s = std::get_if<TutorialStageValue>(&v)) return s->value;
  return Unbox<int32_t>(key, v);
}
template <> TutorialStage FromStored<TutorialStage>(const std::string& key, const SaveValue& v) {
  // No range check: 1 reads as MAP1, while 7 becomes a stage outside the enumeration, which
  // TutorialStageExtensions::Next turns into FINISHED.
  if (auto* i = std::get_if<int32_t>(&v)) return static_cast<TutorialStage>(*i);
  return static_cast<TutorialStage>(Unbox<TutorialStageValue>(key, v).value);
}

template <> IntArrayPtr FromStored<IntArrayPtr>(const std::string& key, const SaveValue& v) {
  return Shared<IntArrayPtr>(key, v);
}
template <> IntListPtr FromStored<IntListPtr>(const std::string& key, const SaveValue& v) {
  return Shared<IntListPtr>(key, v);
}
template <> StringListPtr FromStored<StringListPtr>(const std::string& key, const SaveValue& v) {
  return Shared<StringListPtr>(key, v);
}
template <> CheckpointStackPtr FromStored<CheckpointStackPtr>(const std::string& key, const SaveValue& v) {
  return Shared<CheckpointStackPtr>(key, v);
}

namespace {
template <class T> T Fallback(const std::string& key) {
  if constexpr (Kind<T>::isValue) {
    if (const SaveKeyRule* rule = FindSaveKey(key)) {
      try {
        // Going through FromStored lets an integer fallback serve a stage slot and the reverse; a
        // fallback of another kind throws and leaves T's own empty value below.
        return FromStored<T>(key, rule->fallback);
      } catch (const SaveConversionError&) {
      }
    }
    // TutorialStage{} would be 0, which is FIGHT1, so START (-1) has to be named.
    if constexpr (std::is_same_v<T, TutorialStage>) return TutorialStage::START;
    else return T{};
  } else {
    // Reference kinds don't consult the key table: a stored value of another kind reads as null.
    return nullptr;
  }
}
}  // namespace

template <> bool FailedRead<bool>(const std::string& k) { return Fallback<bool>(k); }
template <> int32_t FailedRead<int32_t>(const std::string& k) { return Fallback<int32_t>(k); }
template <> float FailedRead<float>(const std::string& k) { return Fallback<float>(k); }
template <> TutorialStage FailedRead<TutorialStage>(const std::string& k) { return Fallback<TutorialStage>(k); }
template <> IntArrayPtr FailedRead<IntArrayPtr>(const std::string& k) { return Fallback<IntArrayPtr>(k); }
template <> IntListPtr FailedRead<IntListPtr>(const std::string& k) { return Fallback<IntListPtr>(k); }
template <> StringListPtr FailedRead<StringListPtr>(const std::string& k) { return Fallback<StringListPtr>(k); }
template <> CheckpointStackPtr FailedRead<CheckpointStackPtr>(const std::string& k) { return Fallback<CheckpointStackPtr>(k); }

}  // namespace slot_detail
}  // namespace ember
