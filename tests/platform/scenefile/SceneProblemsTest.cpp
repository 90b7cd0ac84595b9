// Bad content: every kind of mistake a file can hold is reported as "FILE: /pointer: message",
// all of them in one pass, and the scene it was meant for is left exactly as it was.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "SceneTestTypes.h"
#include "platform/scenefile/ContentLibrary.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using namespace scenetest;
using testing::TestWorld;
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

// Good files every case may lean on.
const Files BaseFiles = {
    {"layers.json", R"({"kind": "layers", "layers": {"Ground": 8}})"},
    {"templates/Hand.json", R"({"kind": "template", "entity": {"name": "Hand", "components": [
        {"type": "Grip"}, {"type": "Sentinel"}]}})"},
    {"assets/Red.json", R"({"kind": "asset", "type": "Palette", "fields": {"tint": [1, 0, 0]}})"},
    {"assets/Ramp.json", R"({"kind": "asset", "type": "Ramp", "fields": {"keys": [1]}})"},
};

// A scene of one entity "A" with one component of `type` set to `fields`.
std::string OneComponent(const std::string& type, const std::string& fields) {
    // The type gets its quotes here, while the fields go in as raw JSON and must be an object. The
    // entity and the component are each the first of their array, so the pointers of these cases
    // start with /entities/0/components/0/fields: {"speeed": 3} is reported at .../fields/speeed.
    return R"({"kind": "scene", "entities": [{"name": "A", "components": [{"type": ")" + type +
           R"(", "fields": )" + fields + "}]}]}";
}

// One row of the table of mistakes. It is an aggregate filled in member order, and since the last
// member has a default, most rows stop after the expected lines.
struct BadContent {
    // Shown in failure messages to tell which row went wrong.
    const char* name;
    // Laid over BaseFiles, where a path given in both takes this text. The broken layer table
    // relies on that to replace the good layers.json. A row may leave this empty, as the missing
    // scene does.
    Files files;
    // The whole report, compared line by line, so the number, the order and the exact wording all
    // count. Load() does not look at it; tests that check the result another way pass {}.
    Lines expected;
    // Which file is loaded as the scene.
    std::string scene = "scenes/Bad.json";
};

// Fixture for loads that must fail. Its world already holds something before the load, so the
// checks can tell a world left alone from one that was added to or emptied.
class BadFiles : public TestWorld {
protected:
    // Types are registered first, so an "unknown component type" line comes from the content of a
    // case and not from a missing registration.
    BadFiles() {
        RegisterSceneTestTypes();
        // The one root that Load() counts afterwards. A load that cleared the world before failing
        // would be caught as well as one that added to it.
        world.CreateEntity("Existing").AddComponent<Grip>();
    }

    // Loads the scene from the base files plus the case's own, with a library of its own, and
    // checks that nothing reached the world and nothing was left alive.
    Lines Load(const BadContent& bad) {
        // Taken after the fixture's own entity exists and before the library does, so the
        // difference at the end is exactly what the load created and did not destroy.
        const std::size_t objectsBefore = Object::LiveCount();
        Sentinel::awakened = 0;
        // Declared outside the block because the report is needed after the library is gone.
        ProblemList problems;
        {
            // The files live in memory, so a case shows its complete input and needs nothing on
            // disk.
            auto content = std::make_unique<MemoryContent>();
            // The order matters: the base files go in first and the case's own files second, so
            // that a case can replace a base file by using its path.
            for (const Files& files : {BaseFiles, bad.files}) {
                for (const auto& [path, text] : files) {
                    content->Add(path, text);
                }
            }
            // The library takes over the content and starts with nothing loaded. A file that
            // failed in one case is therefore read anew in the next, and its problems are listed
            // again.
            ContentLibrary library(std::move(content));
            problems = library.LoadScene(bad.scene, world);
        }
        // EXPECT and not ASSERT from here on: the function returns a value, which rules out
        // ASSERT, and the caller still gets the lines to compare.
        EXPECT_EQ(world.GetRootCount(), 1u) << bad.name << ": the world gained roots";
        // templates/Hand.json carries a Sentinel, so a case that makes an instance of it, such as
        // the one with bad overrides, would be noticed here if the entities came to life before
        // the load was given up.
        EXPECT_EQ(Sentinel::awakened, 0) << bad.name << ": something woke";
        // The closing brace above has destroyed the library with the templates it held. Only then
        // can the count return to its starting value; inside the block the good templates of a
        // case would still be alive.
        EXPECT_EQ(Object::LiveCount(), objectsBefore) << bad.name << ": objects were left behind";
        return problems.Lines();
    }
};

// Problems in a nested file come before the line of the file that names it. For Loop1 -> Loop2 ->
// Loop1 the list starts in Loop2, where the circle closes, then comes Loop1, then the scene. Lines
// and columns count from 1: in Broken.json the } after the comma is the 26th character of the
// third line. In the case on references of the wrong kind, parts holds a template and gets no
// line, since a Ref<Entity> may hold a template's root.
TEST_F(BadFiles, EachMistakeIsReportedAtItsPointerAndTheSceneIsLeftAsItWas) {
    // The expected lines follow the order of reporting. Bad field values come as the file writes
    // them: speedMove before NUM_DOTS_TO_SHOW in one case, after it in the next. Unknown keys of
    // an object come before bad values of its known keys, as with spin and position. References
    // are looked up after the reading, so the malformed Twin//Arm is listed ahead of the ambiguous
    // Twin, although target is written first. For the same reason the action without a target,
    // number 3, leads its list.
    const std::vector<BadContent> cases = {
        {"unknown component type",
         {{"scenes/Bad.json",
           R"({"kind": "scene", "entities": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/0/type: unknown component type \"Nope\""}},
        {"a record is not a component",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"components": [{"type": "Thrower"},
            {"type": "Palette"}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/1/type: unknown component type \"Palette\""}},
        {"unknown field",
         {{"scenes/Bad.json", OneComponent("Thrower", R"({"speeed": 3})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/speeed: Thrower has no field \"speeed\""}},
        {"unknown field in a record inside an array",
         {{"scenes/Bad.json", OneComponent("Spawner", R"({"levelsData": [{}, {"Points": 3}]})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/levelsData/1/Points: Level has no field "
          "\"Points\""}},
        {"wrong value types",
         {{"scenes/Bad.json",
           OneComponent("Thrower", R"({"speedMove": "fast", "NUM_DOTS_TO_SHOW": 2.5, "isAIController": 1,
                                       "aimOffset": [1, 2], "label": null, "parts": {}})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/speedMove: expected a number (float), got the "
          "text \"fast\"",
          "scenes/Bad.json: /entities/0/components/0/fields/NUM_DOTS_TO_SHOW: expected a whole number (int), "
          "got 2.5",
          "scenes/Bad.json: /entities/0/components/0/fields/isAIController: expected true or false, got 1",
          "scenes/Bad.json: /entities/0/components/0/fields/aimOffset: expected 3 numbers [x, y, z], got an "
          "array of 2",
          "scenes/Bad.json: /entities/0/components/0/fields/label: expected a text (string), got null",
          "scenes/Bad.json: /entities/0/components/0/fields/parts: expected an array (array of Ref<Entity>), "
          "got an "
          "object"}},
        {"numbers out of range",
         {{"scenes/Bad.json",
           OneComponent("Thrower", R"({"NUM_DOTS_TO_SHOW": 3000000000, "speedMove": 1e39})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/NUM_DOTS_TO_SHOW: 3000000000 is out of range for "
          "an int",
          "scenes/Bad.json: /entities/0/components/0/fields/speedMove: 1e+39 is out of range for a float"}},
        {"enums out of range or misspelt",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"components": [
            {"type": "Thrower", "fields": {"movingType": 7}},
            {"type": "Gauge", "fields": {"mode": "Walk"}}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/0/fields/movingType: 7 is out of range for Travel "
          "(Teleport, Run)",
          "scenes/Bad.json: /entities/0/components/1/fields/mode: \"Walk\" is not a Travel (Teleport, Run)"}},
        {"dangling references",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"name": "A", "components": [
            {"type": "Thrower", "fields": {"hand": "A/Hnd:Transform", "target": "B", "grip": "A:Grip"}}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/0/fields/hand: dangling reference \"A/Hnd:Transform\": no "
          "entity "
          "\"Hnd\" under \"A\"",
          "scenes/Bad.json: /entities/0/components/0/fields/target: dangling reference \"B\": no entity "
          "\"B\" at the "
          "top of the file",
          "scenes/Bad.json: /entities/0/components/0/fields/grip: dangling reference \"A:Grip\": \"A\" has "
          "no Grip"}},
        {"references of the wrong kind",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"name": "A", "components": [
            {"type": "Thrower", "fields": {"hand": "A", "grip": "A:Thrower", "target": "A:Transform",
                                           "parts": [{"template": "templates/Hand.json"}]}}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/0/fields/hand: reference of the wrong kind: \"A\" is an "
          "entity; "
          "this field holds Ref<Transform>",
          "scenes/Bad.json: /entities/0/components/0/fields/grip: reference of the wrong kind: \"A:Thrower\" "
          "is a "
          "Thrower; this field holds Ref<Grip>",
          "scenes/Bad.json: /entities/0/components/0/fields/target: reference of the wrong kind: "
          "\"A:Transform\" is "
          "a transform; this field holds Ref<Entity>"}},
        {"a template where a transform is wanted",
         {{"scenes/Bad.json", OneComponent("Thrower", R"({"hand": {"template": "templates/Hand.json"}})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/hand: reference of the wrong kind: a template is "
          "an "
          "entity; this field holds Ref<Transform>"}},
        {"an ambiguous path and a malformed one",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"name": "Twin"}, {"name": "Twin"},
            {"components": [{"type": "Thrower", "fields": {"target": "Twin", "parts": ["Twin//Arm"]}}]}]})"}},
         {"scenes/Bad.json: /entities/2/components/0/fields/parts/0: \"Twin//Arm\" is not a reference path "
          "(such as "
          "\"Player/Hand\" or \"Player/Hand:Transform\")",
          "scenes/Bad.json: /entities/2/components/0/fields/target: ambiguous reference \"Twin\": two "
          "entities are "
          "called \"Twin\" at the top of the file"}},
        {"a template cycle",
         {{"templates/Loop1.json", R"({"kind": "template", "entity": {"template": "templates/Loop2.json"}})"},
          {"templates/Loop2.json", R"({"kind": "template", "entity": {"name": "L2", "children": [
            {"template": "templates/Loop1.json"}]}})"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Loop1.json"}]})"}},
         {"templates/Loop2.json: /entity/children/0/template: template cycle: templates/Loop1.json -> "
          "templates/Loop2.json -> templates/Loop1.json",
          "templates/Loop1.json: /entity/template: template \"templates/Loop2.json\" did not load (its "
          "problems are "
          "listed)",
          "scenes/Bad.json: /entities/0/template: template \"templates/Loop1.json\" did not load (its "
          "problems are "
          "listed)"}},
        {"a template naming a scene as its part",
         {{"templates/Wrap.json", R"({"kind": "template", "entity": {"children": [
            {"template": "scenes/Bad.json"}]}})"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Wrap.json"}]})"}},
         {"templates/Wrap.json: /entity/children/0/template: template cycle: scenes/Bad.json -> "
          "templates/Wrap.json "
          "-> scenes/Bad.json",
          "scenes/Bad.json: /entities/0/template: template \"templates/Wrap.json\" did not load (its "
          "problems are "
          "listed)"}},
        {"a template naming its own file",
         {{"templates/Self.json", R"({"kind": "template", "entity": {"name": "S", "components": [
            {"type": "Thrower", "fields": {"weaponTemplate": {"template": "templates/./Self.json"}}}]}})"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Self.json"}]})"}},
         {"templates/Self.json: /entity/components/0/fields/weaponTemplate: a template cannot name its own "
          "file: "
          "every copy would point at itself; name its root by path if that is meant",
          "scenes/Bad.json: /entities/0/template: template \"templates/Self.json\" did not load (its "
          "problems are "
          "listed)"}},
        {"a missing template, named twice",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Gone.json"},
            {"components": [{"type": "Thrower", "fields": {"weaponTemplate": {"template": "templates/Gone.json"}}}]}
            ]})"}},
         {"scenes/Bad.json: /entities/0/template: missing template file \"templates/Gone.json\"",
          "scenes/Bad.json: /entities/1/components/0/fields/weaponTemplate: missing template file "
          "\"templates/Gone.json\""}},
        {"a template path leaving the content root",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "../secret.json"}]})"}},
         {"scenes/Bad.json: /entities/0/template: \"../secret.json\" is not a template file path (relative "
          "to the "
          "content root, '/' between folders, never above the root)"}},
        {"a missing asset",
         {{"scenes/Bad.json", OneComponent("Thrower", R"({"palette": "assets/Gone.json"})")}},
         {"scenes/Bad.json: /entities/0/components/0/fields/palette: missing asset file "
          "\"assets/Gone.json\""}},
        {"an asset of the wrong type",
         {{"scenes/Bad.json", OneComponent("Thrower", R"({"palette": "assets/Ramp.json"})")}},
         {"assets/Ramp.json: /type: expected \"Palette\" (the field at scenes/Bad.json: "
          "/entities/0/components/0/fields/palette holds one), got the text \"Ramp\"",
          "scenes/Bad.json: /entities/0/components/0/fields/palette: asset \"assets/Ramp.json\" did not load "
          "(its "
          "problems are listed)"}},
        {"an asset pointing into a scene, and an asset cycle",
         {{"assets/Loop.json",
           R"({"kind": "asset", "type": "Ramp", "fields": {"next": "assets/Loop.json"}})"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": [{"components": [
            {"type": "Thrower", "fields": {"palette": {"preview": "A", "ramp": "assets/Loop.json"}}}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/0/fields/palette/preview: an asset is shared by every "
          "scene that "
          "uses it, so it cannot point at \"A\" in one; only templates and null",
          "assets/Loop.json: /fields/next: asset cycle: assets/Loop.json -> assets/Loop.json",
          "scenes/Bad.json: /entities/0/components/0/fields/palette/ramp: asset \"assets/Loop.json\" did not "
          "load "
          "(its problems are listed)"}},
        {"a template that is not JSON, with its line and column",
         {{"templates/Broken.json", "{\n  \"kind\": \"template\",\n  \"entity\": {\"name\": \"B\",}\n}\n"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Broken.json"}]})"}},
         {"templates/Broken.json: /: not JSON: line 3, column 26: syntax error while parsing object key - "
          "unexpected '}'; expected string literal",
          "scenes/Bad.json: /entities/0/template: template \"templates/Broken.json\" did not load (its "
          "problems are "
          "listed)"}},
        {"layers by unknown name or out of range",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"layer": "Grond"}, {"layer": 32},
            {"components": [{"type": "Thrower", "fields": {"hitMask": ["Ground", "Water", -1]}}]}]})"}},
         {"scenes/Bad.json: /entities/0/layer: unknown layer \"Grond\" (layers: Default, Ground)",
          "scenes/Bad.json: /entities/1/layer: expected a layer name or a layer number from 0 to 31, got 32",
          "scenes/Bad.json: /entities/2/components/0/fields/hitMask/1: unknown layer \"Water\" (layers: "
          "Default, "
          "Ground)",
          "scenes/Bad.json: /entities/2/components/0/fields/hitMask/2: expected a layer name or a layer "
          "number from 0 "
          "to 31, got -1"}},
        {"a broken layer table fails every load",
         {{"layers.json", R"({"kind": "layers", "layers": {"Ground": 8, "Water": 8, "Sky": 40}})"},
          {"scenes/Bad.json", R"({"kind": "scene", "entities": []})"}},
         {"layers.json: /layers/Water: layer 8 is already called \"Ground\"",
          "layers.json: /layers/Sky: expected a layer number from 0 to 31"}},
        {"actions that cannot run",
         {{"scenes/Bad.json",
           R"({"kind": "scene", "entities": [{"name": "A", "components": [{"type": "Thrower"},
            {"type": "Clicker", "fields": {"onClick": {"actions": [
              {"target": "A:Thrower", "operation": "Jump"},
              {"target": "A:Clicker", "operation": "Add", "argument": "five"},
              {"target": "A", "operation": "Destroy"},
              {"operation": "Throw"},
              {"target": "A:Transform", "operation": "Throw"}]}}}]}]})"}},
         {"scenes/Bad.json: /entities/0/components/1/fields/onClick/actions/3/target: an action needs a "
          "target",
          "scenes/Bad.json: /entities/0/components/1/fields/onClick/actions/0/operation: Thrower has no "
          "operation "
          "\"Jump\"",
          "scenes/Bad.json: /entities/0/components/1/fields/onClick/actions/1/argument: Add takes Int, the "
          "action "
          "gives String",
          "scenes/Bad.json: /entities/0/components/1/fields/onClick/actions/2/operation: an entity offers "
          "only "
          "\"SetActive\" with true or false",
          "scenes/Bad.json: /entities/0/components/1/fields/onClick/actions/4/target: a transform has no "
          "operations; "
          "point the action at its entity or a component"}},
        {"overrides that name nothing in the instance",
         {{"scenes/Bad.json", R"({"kind": "scene", "entities": [{"template": "templates/Hand.json",
            "components": [], "overrides": {"Gauge": {}, "Finger:Grip": {}, "Grip": {"strenght": 2}}}]})"}},
         {"scenes/Bad.json: /entities/0/components: unknown template instance key (template, name, tag, "
          "layer, "
          "active, transform, overrides)",
          "scenes/Bad.json: /entities/0/overrides/Gauge: no such component in the instance: \"Hand\" has no "
          "Gauge",
          "scenes/Bad.json: /entities/0/overrides/Finger:Grip: no such component in the instance: no entity "
          "\"Finger\" under \"Hand\"",
          "scenes/Bad.json: /entities/0/overrides/Grip/strenght: Grip has no field \"strenght\""}},
        {"entity keys and names",
         {{"scenes/Bad.json",
           R"({"kind": "scene", "entities": [{"name": "A/B"}, {"nmae": "C", "active": "yes"},
            {"transform": {"position": [0, 0], "spin": 3}}, 7]})"}},
         {"scenes/Bad.json: /entities/0/name: expected a name without '/' or ':' (they separate reference "
          "paths), "
          "got the text \"A/B\"",
          "scenes/Bad.json: /entities/1/nmae: unknown entity key (name, tag, layer, active, transform, "
          "components, "
          "children)",
          "scenes/Bad.json: /entities/1/active: expected true or false, got the text \"yes\"",
          "scenes/Bad.json: /entities/2/transform/spin: unknown transform key (position, rotation, scale)",
          "scenes/Bad.json: /entities/2/transform/position: expected 3 numbers [x, y, z], got an array of 2",
          "scenes/Bad.json: /entities/3: expected an entity object, got 7"}},
        {"not a scene file",
         {{"templates/Hand2.json", R"({"kind": "template", "entity": {}})"}},
         {"templates/Hand2.json: /kind: expected \"scene\", got the text \"template\""},
         "templates/Hand2.json"},
        {"a file without a kind",
         {{"scenes/Bad.json", R"({"entities": []})"}},
         {"scenes/Bad.json: /kind: missing; a content file says whether it is a \"scene\" or a "
          "\"template\""}},
        {"a file that is an array",
         {{"scenes/Bad.json", "[1, 2, 3]"}},
         {"scenes/Bad.json: /: expected one JSON object, got an array of 3"}},
        {"an empty file",
         {{"scenes/Bad.json", " \n"}},
         {"scenes/Bad.json: /: empty file; a content file holds one "
          "JSON object"}},
        {"a missing scene", {}, {"scenes/Bad.json: /: no such scene file"}},
        {"a scene path that is not a content path",
         {},
         {"/abs/Bad.json: /: not a content path (relative to the "
          "content root, '/' between folders, never above the root)"},
         "/abs/Bad.json"},
    };
    // All cases run against the same world. That works because each failed load must leave it
    // unchanged, which Load() checks every time.
    for (const BadContent& bad : cases) {
        // EXPECT lets the remaining cases run after a mismatch, so one run shows every row that
        // differs.
        EXPECT_EQ(Load(bad), bad.expected) << "case: " << bad.name;
    }
}

// Four mistakes of different kinds in three entities: a type, a value, a template file and a
// reference. The last is found only when references are looked up, so the earlier mistakes must
// not end the load before that step.
TEST_F(BadFiles, EveryProblemOfAFileIsReportedNotJustTheFirst) {
    // The expected lines stay empty because only their number is checked below. "A:Grip" dangles,
    // as entity A is given no Grip.
    const Lines lines = Load({"many",
                              {{"scenes/Bad.json", R"({"kind": "scene", "entities": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "Thrower", "fields": {"speedMove": true}}]},
        {"template": "templates/Gone.json"},
        {"components": [{"type": "Grip", "fields": {"owner": "A:Grip"}}]}]})"}},
                              {}});
    // Prints the lines on failure, since a bare count would not tell which problem is missing or
    // extra.
    EXPECT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
}

TEST_F(BadFiles, ATruncatedFileIsNotJsonWhereItStops) {
    // Laid out over several lines on purpose, so that the reported line and column can be told
    // apart from a plain offset.
    const std::string whole =
        "{\n  \"kind\": \"scene\",\n  \"entities\": [\n    {\"name\": \"A\"},\n    {\"name\": "
        "\"B\"}\n  ]\n}\n";
    const std::string cut = whole.substr(0, whole.find("{\"name\": \"B\""));
    EXPECT_EQ(Load({"truncated", {{"scenes/Bad.json", cut}}, {}}),
              Lines{"scenes/Bad.json: /: not JSON: line 5, column 5: syntax error while parsing value - "
                    "unexpected end "
                    "of input; expected '[', '{', or a literal"});
}

// Three inputs of about ten megabytes, each of which has to end in a single line: bytes that are
// not JSON, valid JSON of the wrong shape, and nesting without end.
TEST_F(BadFiles, TenMegabytesOfGarbageAreRejectedWithoutACrash) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // 10u << 20 is 10 * 1,048,576 = 10,485,760 bytes.
    std::string noise(10u << 20, '\0');
    for (char& c : noise) {
        // The cast keeps the low eight bits, so any byte value can turn up, including zeros and
        // sequences that are not valid UTF-8.
        c = static_cast<char>(random());
    }
    // Well-formed JSON this time: it has to be parsed to the end before the top level turns out to
    // be an array instead of an object.
    std::string numbers = "[";
    while (numbers.size() < (10u << 20)) {
        // Each round adds 40 characters, four elements and four commas. The nested object has no
        // comma inside; if it had one, the count of commas below would no longer give the number
        // of elements.
        numbers += "1234567, -0.5e3, \"junk\", {\"a\": [null]}, ";
    }
    // The last round ended in a comma, so one more element has to follow before the bracket
    // closes.
    numbers += "0]";
    // Opening brackets only. Handling each level by a nested call would go ten million deep, so
    // the depth has to be limited while reading.
    std::string deep(10u << 20, '[');

    Lines lines = Load({"noise", {{"scenes/Bad.json", noise}}, {}});
    // Stops here if the list is empty, because the next check reads its first line.
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message depends on the random
    // bytes and is left open.
    EXPECT_EQ(lines[0].rfind("scenes/Bad.json: /: not JSON: line ", 0), 0u) << lines[0];

    lines = Load({"a 10 MB array", {{"scenes/Bad.json", numbers}}, {}});
    // Commas plus one is the number of elements. The loop runs 262,144 times, from 1 character to
    // 10,485,761, which makes 4 * 262,144 + 1 = 1,048,577 elements.
    EXPECT_EQ(lines, Lines{"scenes/Bad.json: /: expected one JSON object, got an array of " +
                           std::to_string(std::count(numbers.begin(), numbers.end(), ',') + 1)});

    lines = Load({"ten million brackets", {{"scenes/Bad.json", deep}}, {}});
    // With one bracket per column, 128 levels are accepted and the bracket in column 129 is the
    // first one too many.
    EXPECT_EQ(lines, Lines{"scenes/Bad.json: /: nested deeper than 128 levels at line 1, column 129"});
}

// Builds its own library instead of calling Load(), because the limits are handed over in the
// constructor.
TEST_F(BadFiles, LimitsStopRunawayContentWithOneMessage) {
    auto content = std::make_unique<MemoryContent>();
    // Each template holds ten of the one below: 10^6 entities from six small files.
    for (int level = 0; level < 6; ++level) {
        // The children of one level: ten references to the template of the next level, so T0 names
        // T1 and so on up to T5, which names T6.
        std::string children;
        for (int i = 0; i < 10; ++i) {
            // The comma goes in front of every child but the first, which leaves none at the end
            // of the array.
            children += std::string(i ? ", " : "") + R"({"template": "templates/T)" +
                        std::to_string(level + 1) + R"(.json"})";
        }
        content->Add("templates/T" + std::to_string(level) + ".json",
                     R"({"kind": "template", "entity": {"children": [)" + children + "]}}");
    }
    // A single entity without children ends the chain. Without this file the load would fail on a
    // missing template and never reach the limit.
    content->Add("templates/T6.json", R"({"kind": "template", "entity": {}})");
    content->Add("scenes/Big.json", R"({"kind": "scene", "entities": [{"template": "templates/T0.json"}]})");
    // Four empty records are valid in themselves, so the length of the array is the only thing to
    // report.
    content->Add("scenes/Long.json", R"({"kind": "scene", "entities": [{"components": [{"type": "Spawner",
        "fields": {"levelsData": [{}, {}, {}, {}]}}]}]})");
    LoadLimits limits;
    // One copy of T5 is 1 + 10 = 11 entities, of T4 111, of T3 1111. The expected place fits a
    // count that includes the templates themselves: T6 to T3 take 1 + 11 + 111 + 1111 = 1234,
    // three copies of T3 in T2 bring it to 4567, and the fourth, children/3, passes 5000.
    limits.maxEntities = 5000;
    // One less than the four records in Long.json, so that array is just over the limit.
    limits.maxArrayElements = 3;
    ContentLibrary library(std::move(content), limits);

    // One line says why; what fails after it because the budget is spent says nothing more.
    EXPECT_EQ(library.LoadScene("scenes/Big.json", world).Lines(),
              Lines{"templates/T2.json: /entity/children/3: more than 5000 entities in one load"});
    // Uses the library whose last load ran out of entities. Only the array is reported, so the
    // entity budget starts again with each load.
    EXPECT_EQ(
        library.LoadScene("scenes/Long.json", world).Lines(),
        (Lines{
            "scenes/Long.json: /entities/0/components/0/fields/levelsData: an array of 4 elements; at most "
            "3"}));
    // Neither load added a root; the fixture's own entity is still the only one.
    EXPECT_EQ(world.GetRootCount(), 1u);
}

// The list keeps a fixed number of lines and only counts what comes after them, so the report
// stays readable however bad the file is.
TEST_F(BadFiles, AFileOfAThousandMistakesKeepsTheFirstFewHundredAndCountsTheRest) {
    std::string entities;
    for (int i = 0; i < 1000; ++i) {
        // No layer has this name, so each entity adds exactly one problem and the total is 1000.
        entities += std::string(i ? ", " : "") + R"({"layer": "Nowhere"})";
    }
    const Lines lines =
        Load({"many", {{"scenes/Bad.json", R"({"kind": "scene", "entities": [)" + entities + "]}"}}, {}});
    // The kept lines plus one closing line with the count. The check also makes sure there is a
    // last line to read below.
    ASSERT_EQ(lines.size(), ProblemList::MaxKept + 1);
    // Computed from MaxKept, so the test holds for another limit too, as long as it leaves several
    // of the 1000 problems over.
    EXPECT_EQ(lines.back(), "... and " + std::to_string(1000 - ProblemList::MaxKept) + " more problems");
}

} // namespace
} // namespace sky::platform
