/*
 * Words the end of an install or uninstall and shows it in a box. SuccessMsg takes the name from
 * the window and passes it to SuccessText, which builds the sentence from an opening for the item
 * type and an ending for the action. SuccessText itself touches no window, so a caller can add
 * lines to its result before showing it.
 */
#include "core/commands/result_message.hpp"

#include "core/package/credits.hpp"
#include "core/package/item_type.hpp"
#include "core/run/action.hpp"
#include "core/text/text_lines.hpp"
#include "core/window_ops.hpp"

namespace bnx {
namespace {

// The game shows fighters up to id 29; later ones only after its cheat code.
constexpr int kFirstHiddenFighter = 30;

std::string_view Opening(int itemType) {
  if (itemType == kFighter) return "The fighter '";
  if (itemType == kWeapon) return "The weapon '";
  return "The Background '";
}

}  // namespace

std::string SuccessTitle(int action) { return action == kActionInstall ? "Install" : "Uninstall"; }

std::string SuccessText(std::string_view name, int action, int itemType, int id) {
  std::string text(Opening(itemType));
  text.append(name);
  // "successfuly" as every installer of this kind words it.
  text.append(action == kActionInstall ? "' was successfully installed!" : "' was successfuly Uninstalled.");
  // Only an installed fighter gets the second line: id 29 ends after the first sentence, id 30
  // goes on, and a weapon with id 30 does not.
  if (action == kActionInstall && itemType == kFighter && id >= kFirstHiddenFighter) {
    text.append(kCrLf)
        .append(
            "Attention: since there is no more space for new fighters, this fighter will appear only after '")
        .append(CheatCode())
        .append("' cheat is activated.");
  }
  return text;
}

void SuccessMsg(Session& session, int action, int itemType, int id) {
  session.window.MessageBox(SuccessText(session.window.Name(), action, itemType, id), kMsgOk,
                            SuccessTitle(action));
}

}  // namespace bnx
