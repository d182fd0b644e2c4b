/*
 * Decides from the application context alone which menu items and toolbar keys are enabled. A
 * static table groups the names that share one condition; ComputeCommandState evaluates each
 * condition once and stores the result under the names of its rule. No widget is touched here: the
 * caller gets two maps to apply.
 */
#include "command_state.h"

namespace zt {
namespace {

bool Idle(const AppContext& c) {
    return !c.BusyFlag;
}
bool Always(const AppContext&) {
    return true;
}
bool HasDefinedFile(const AppContext& c) {
    return !c.DefinedFile.isEmpty();
}
bool CanSetUp(const AppContext& c) {
    return c.WorkingBoxCount >= 1 && !c.BusyFlag;
}
bool FileWithSamples(const AppContext& c) {
    return (c.AppState == AppStateCode::Browsing || c.AppState == AppStateCode::Recording) &&
           c.SampleCount > 0;
}
// With five samples, sample 1 turns this off and leaves CanStepOn on, and sample 5 does the
// reverse; with a single sample on show both are off.
bool CanStepBack(const AppContext& c) {
    return c.SampleCount >= 1 && c.CurrentSampleNo != 1;
}
bool CanStepOn(const AppContext& c) {
    return c.SampleCount >= 1 && c.CurrentSampleNo != c.SampleCount;
}
bool BrowsingWithSamples(const AppContext& c) {
    return c.AppState == AppStateCode::Browsing && c.SampleCount > 0;
}
// The box count alone is not enough, since opening a stored file sets WorkingBoxCount as well.
bool CanStartTest(const AppContext& c) {
    return c.WorkingBoxCount >= 1 && c.AppState != AppStateCode::Browsing;
}
bool HasBoxes(const AppContext& c) {
    return c.WorkingBoxCount >= 1;
}

}  // namespace

const std::vector<CommandRule>& CommandRules() {
    static const std::vector<CommandRule> rules = {
        {{"OpenFile", "chazjx", "PrinterSet"}, {"OpenData", "FindJH"}, Idle},
        {{"ShowContents(0)", "ShowContents(1)", "ShowContents(2)", "ShowContents(3)"},
         {"ShowStrain", "ShowStress", "ShowFlower", "ShowMeasure"},
         Always},
        {{"ShowGraph"}, {"ShowGraph"}, HasDefinedFile},
        {{"jixcd", "dianqsj", "cedtx", "yingbh"}, {"Parameter"}, CanSetUp},
        {{"FilePrint", "DelRecrd"}, {"PrntData", "RecordDelete"}, FileWithSamples},
        {{"shangy"}, {"DataUp"}, CanStepBack},
        {{"xiay"}, {"DataDn"}, CanStepOn},
        {{"SaveAs", "TransToText"}, {}, BrowsingWithSamples},
        {{"NewFile"}, {"NewFile"}, CanStartTest},
        {{"balance", "ContinueFile"}, {"Balance", "SendDown", "ContinueTest"}, HasBoxes},
    };
    return rules;
}

CommandStates ComputeCommandState(const AppContext& ctx) {
    CommandStates states;
    for (const CommandRule& rule : CommandRules()) {
        const bool on = rule.enabled(ctx);
        // Insert replaces, so a name listed in two rules would take the later one's result.
        for (const QString& name : rule.menuItems)
            states.menu.insert(name, on);
        for (const QString& key : rule.toolKeys)
            states.toolbar.insert(key, on);
    }
    return states;
}

// These names also stand in the table above; a renamed item has to change in both places.
const QStringList& FreshSampleGuardedItems() {
    static const QStringList items = {"SaveAs", "FilePrint", "TransToText"};
    return items;
}

}  // namespace zt
