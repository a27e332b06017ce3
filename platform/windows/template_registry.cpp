/*
 * Keeps registered templates in one process-wide map and looks there before calling
 * LoadDialogTemplate, so a registered template hides the built-in one of the same number until
 * ClearTestTemplates empties the map; registering a number twice keeps the later template.
 */
#include "platform/windows/template_registry.h"

#include <map>

namespace tollvane {

namespace {

std::map<ULONG, DialogTemplate>& Registered() {
    static std::map<ULONG, DialogTemplate> templates;
    return templates;
}

}  // namespace

void RegisterTestTemplate(DialogTemplate dialogTemplate) {
    const ULONG id = dialogTemplate.id;
    Registered()[id] = std::move(dialogTemplate);
}

void ClearTestTemplates() {
    Registered().clear();
}

std::optional<DialogTemplate> FindDialogTemplate(ULONG id) {
    const auto found = Registered().find(id);
    if (found != Registered().end()) {
        return found->second;
    }
    return LoadDialogTemplate(id);
}

}  // namespace tollvane
