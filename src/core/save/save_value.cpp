#include "core/save/save_value.h"

namespace ember {

// Named as the save file names the stored types, since the conversion error
// message is read by people who know the file's types by these names.
std::string SaveValueTypeName(const SaveValue& v) {
  struct Namer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(int32_t) const { return "System.Int32"; }
    std::string operator()(bool) const { return "System.Boolean"; }
    std::string operator()(float) const { return "System.Single"; }
    std::string operator()(const TutorialStageValue&) const { return "TutorialStage"; }
    std::string operator()(const IntArrayPtr& p) const { return p ? "System.Int32[]" : "null"; }
    std::string operator()(const IntListPtr& p) const {
      return p ? "System.Collections.Generic.List`1[System.Int32]" : "null";
    }
    std::string operator()(const StringListPtr& p) const {
      return p ? "System.Collections.Generic.List`1[System.String]" : "null";
    }
    std::string operator()(const CheckpointStackPtr& p) const {
      return p ? "System.Collections.Generic.Stack`1[System.Tuple`2[System.Int32[],System.Int32]]" : "null";
    }
  };
  return std::visit(Namer{}, v);
}

bool IsNull(const SaveValue& v) {
  return std::visit(
      [](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>) return true;
        else if constexpr (requires { x.get(); }) return x == nullptr;
        else return false;
      },
      v);
}

}  // namespace ember
