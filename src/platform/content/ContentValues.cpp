// Checking content values against their fields' types, a checker per field kind, and every field of an
// object tree with the overrides of its placed templates.
#include "platform/content/ContentStaging.h"
#include "platform/core/InputText.h"

#include <cmath>

namespace pf
{

namespace
{

// Accepts "#rrggbb", "#rrggbbaa", or an array of three or four numbers. Alpha is 1 when it is left
// out. Any other shape returns false with out untouched, and the caller words the error.
bool ParseColor(const Json& j, Color& out)
{
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        // Length, '#' and digits are all checked here, so stoi below only sees pairs of hex digits
        // and cannot throw.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        {
            return false;
        }
        // Each channel is two hex digits scaled to 0..1: "#ff8000" gives 255/255 = 1, 128/255 =
        // about 0.5 and 0.
        auto byte = [&](int at)
        { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
    {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            if (!j[i].is_number())
            {
                return false;
            }
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// One value being checked: the field's type, the value as written and where what was read goes.
struct ValueCheck
{
    // The members here are mostly references, so a ValueCheck must not outlive the CheckValue call
    // that builds it.
    ContentData& data;
    const FileScope& scope;
    const FieldType& type;
    // May refer to JSON parsed out of a string by CheckValue rather than to the value in the file.
    const Json& j;
    // Carried along so that CheckList can hand it to its elements, whose own vectors and lists may
    // be JSON text too.
    bool fromMap;
    StagedValue& out;
    std::string& error;

    // Writes the standard mismatch message and always returns false, so a checker can fail with
    // "return c.Expected()".
    bool Expected() const
    {
        error = std::string("expected ") + FieldKindName(type.kind) + ", got " + Describe(j);
        return false;
    }
};

// A checker per field kind: true when the value is one of that kind, with what it names resolved.
using ValueChecker = bool (*)(ValueCheck& c);

bool CheckInt(ValueCheck& c)
{
    if (c.j.is_number_integer())
    {
        c.out.value.i = c.j.get<long long>();
        return true;
    }
    if (c.j.is_number_float())
    {
        // 3.0 is a whole number; 1e111 is one too, but no integer holds it (and converting it would be
        // undefined).
        const double d = c.j.get<double>();
        // The bounds lie just inside the range of long long (about 9.22e18), which keeps the cast
        // below defined. NaN fails the comparisons, and 2.5 fails the trunc test.
        if (d > -9.2e18 && d < 9.2e18 && d == std::trunc(d))
        {
            c.out.value.i = static_cast<long long>(d);
            return true;
        }
    }
    return c.Expected();
}

bool CheckFloat(ValueCheck& c)
{
    if (!c.j.is_number())
    {
        return c.Expected();
    }
    c.out.value.f = c.j.get<double>();
    return true;
}

bool CheckBool(ValueCheck& c)
{
    if (!c.j.is_boolean())
    {
        return c.Expected();
    }
    c.out.value.b = c.j.get<bool>();
    return true;
}

bool CheckString(ValueCheck& c)
{
    if (!c.j.is_string())
    {
        return c.Expected();
    }
    c.out.value.s = c.j.get<std::string>();
    return true;
}

bool CheckVec2(ValueCheck& c)
{
    return ReadVec(c.j, c.out.value.v, nullptr) ? true : c.Expected();
}

bool CheckColor(ValueCheck& c)
{
    return ParseColor(c.j, c.out.value.c) ? true : c.Expected();
}

// Stores the number behind the name in value.i, which the enum's FieldTraits casts back. A field
// whose enum was never registered has no table and is refused like a value of the wrong type.
bool CheckEnum(ValueCheck& c)
{
    const EnumInfo* info = c.type.enumInfo;
    if (!c.j.is_string() || info == nullptr)
    {
        return c.Expected();
    }
    const int* value = info->Find(c.j.get<std::string>());
    if (value == nullptr)
    {
        // Lists every accepted name in the message, so a misspelt one can be corrected from the
        // error alone.
        c.error = "no " + info->name + " named " + Describe(c.j) + " (one of";
        for (const auto& [n, ignored] : info->values)
        {
            c.error += " " + n;
        }
        c.error += ")";
        return false;
    }
    c.out.value.i = *value;
    return true;
}

bool CheckTemplate(ValueCheck& c)
{
    if (!c.j.is_string())
    {
        return c.Expected();
    }
    auto it = c.data.templates.find(c.j.get<std::string>());
    if (it == c.data.templates.end())
    {
        c.error = "no template named " + Describe(c.j);
        return false;
    }
    c.out.value.asset = it->second.get();
    // Records on the template itself that some content value refers to it.
    it->second->named = true;
    return true;
}

// Object and Component: a path; a component field also needs its class on the object found.
bool CheckObjectPath(ValueCheck& c)
{
    if (!c.j.is_string())
    {
        return c.Expected();
    }
    c.out.object = ResolvePath(c.data, c.scope, c.j.get<std::string>(), c.error);
    if (c.out.object == nullptr)
    {
        return false;
    }
    // Object fields stop at the path; only Component fields carry an accepts test and a class name
    // to check against.
    if (c.type.kind == FieldKind::Component && !HasComponent(*c.out.object, c.type))
    {
        // The component may be absent because the object's template is itself broken. When
        // brokenFile is set, CheckField reports that file instead of the message below.
        c.data.brokenFile = BrokenTemplateOf(c.data, *c.out.object);
        c.error = Excerpt(c.out.object->path) + " has no " + c.type.componentName;
        return false;
    }
    return true;
}

// Splits "$Path/To/Object:OperationName" at the last colon, resolves the path and then requires a
// behaviour there with that operation. The name stays in value.s, from where it reaches
// OperationRef.
bool CheckOperation(ValueCheck& c)
{
    // A value that is not a string becomes an empty one, which has no colon and so falls into the
    // same refusal as "$Door" or "$Door:".
    std::string ref = c.j.is_string() ? c.j.get<std::string>() : std::string();
    std::size_t colon = ref.rfind(':');
    if (colon == std::string::npos || colon + 1 >= ref.size())
    {
        return c.Expected();
    }
    FieldValue& v = c.out.value;
    v.s = ref.substr(colon + 1);
    c.out.object = ResolvePath(c.data, c.scope, ref.substr(0, colon), c.error);
    if (c.out.object == nullptr)
    {
        return false;
    }
    if (FindOperationHolder(*c.out.object, v.s) == nullptr)
    {
        c.data.brokenFile = BrokenTemplateOf(c.data, *c.out.object);
        c.error = Excerpt(c.out.object->path) + " has no behaviour with the operation " + Quote(v.s);
        return false;
    }
    return true;
}

bool CheckSprite(ValueCheck& c)
{
    if (!c.j.is_string())
    {
        return c.Expected();
    }
    // FindSprite fills a typed pointer, while value.asset is an untyped one, hence the local in
    // between.
    const Sprite* s = nullptr;
    if (!FindSprite(c.data, c.j.get<std::string>(), s, c.error))
    {
        return false;
    }
    c.out.value.asset = s;
    return true;
}

bool CheckAnimationClip(ValueCheck& c)
{
    std::string ref = c.j.is_string() ? c.j.get<std::string>() : std::string();
    // The first slash separates sheet from clip, so "hero/run/fast" means clip "run/fast" of sheet
    // "hero".
    std::size_t slash = ref.find('/');
    if (slash == std::string::npos)
    {
        c.error = "expected an animation clip (\"sheet/clip\"), got " + Describe(c.j);
        return false;
    }
    // These views point into ref, which has to stay alive and unchanged until the lookups below
    // are done.
    const std::string_view sheet = std::string_view(ref).substr(0, slash);
    c.out.value.asset = c.data.assets->FindClip(sheet, std::string_view(ref).substr(slash + 1), c.error);
    if (c.out.value.asset == nullptr)
    {
        c.data.brokenFile = c.data.assets->BrokenSheet(sheet);
        // Lets CheckField fold this failure into an earlier error with the same text.
        c.data.lookupFailed = true;
    }
    return c.out.value.asset != nullptr;
}

bool CheckAudioClip(ValueCheck& c)
{
    if (!c.j.is_string())
    {
        return c.Expected();
    }
    c.out.value.asset = c.data.assets->FindAudioClip(c.j.get<std::string>(), c.error);
    if (c.out.value.asset == nullptr)
    {
        c.data.brokenFile = c.data.assets->BrokenSound(c.j.get<std::string>());
        c.data.lookupFailed = true;
    }
    return c.out.value.asset != nullptr;
}

// Checks elements in order through CheckValue, so lists may nest, and stops at the first bad one.
// Its index goes in front of the message: a wrong third element reads "[2]: expected ...", and
// nested lists add one prefix per level.
bool CheckList(ValueCheck& c)
{
    if (!c.j.is_array())
    {
        return c.Expected();
    }
    // A negative fixedCount means any length; a std::array field sets it to its size and must be
    // matched exactly.
    if (c.type.fixedCount >= 0 && static_cast<int>(c.j.size()) != c.type.fixedCount)
    {
        c.error =
            "expected a list of " + std::to_string(c.type.fixedCount) + ", got " + std::to_string(c.j.size());
        return false;
    }
    c.out.items.resize(c.j.size());
    for (std::size_t i = 0; i < c.j.size(); ++i)
    {
        std::string itemError;
        if (!CheckValue(c.data, c.scope, *c.type.element, c.j[i], c.fromMap, c.out.items[i], itemError))
        {
            c.error = "[" + std::to_string(i) + "]: " + itemError;
            return false;
        }
    }
    return true;
}

bool CheckCustom(ValueCheck& c)
{
    DataLookup lookup(c.data);
    // keep shares ownership of what the reader made, and value.asset is only a raw pointer into
    // it, so keep must live as long as the asset is used. A null result means failure, with the
    // reason written by the reader.
    c.out.keep = c.type.reader(c.j, lookup, c.error);
    c.out.value.asset = c.out.keep.get();
    return c.out.keep != nullptr;
}

// In FieldKind's order.
constexpr ValueChecker kCheckers[] = {
    CheckInt,        CheckFloat,     CheckBool,       CheckString, CheckVec2,          CheckColor,
    CheckEnum,       CheckTemplate,  CheckObjectPath, CheckSprite, CheckAnimationClip, CheckAudioClip,
    CheckObjectPath, CheckOperation, CheckList,       CheckCustom,
};
// Custom is the last kind, so a kind added without a checker stops the build. Only the count is
// tested: two swapped entries would still compile.
static_assert(sizeof kCheckers / sizeof kCheckers[0] == static_cast<std::size_t>(FieldKind::Custom) + 1);

// The kinds for which null means "refers to nothing". For the others null goes on to the checker,
// including Custom, whose reader sees it.
bool IsReference(FieldKind kind)
{
    return kind == FieldKind::Template || kind == FieldKind::Object || kind == FieldKind::Sprite ||
           kind == FieldKind::AnimationClip || kind == FieldKind::AudioClip || kind == FieldKind::Component ||
           kind == FieldKind::Operation;
}

} // namespace

// Entry point for one value, also called again by CheckList for each element. It settles JSON text
// and null first, then picks the checker by kind. On false, error holds the reason.
bool CheckValue(ContentData& data, const FileScope& scope, const FieldType& type, const Json& given,
                bool fromMap, StagedValue& out, std::string& error)
{
    // Declared out here because raw may point to it until the checker has returned.
    Json parsed;
    const Json* raw = &given;
    // A Tiled property has no vector or list type: those are written as JSON text there.
    if (fromMap && given.is_string() && (type.kind == FieldKind::Vec2 || type.kind == FieldKind::List))
    {
        // Parsing without exceptions: text that is not JSON is discarded and raw keeps the
        // original string, so the error describes what was written.
        parsed = Json::parse(given.get<std::string>(), nullptr, false);
        if (!parsed.is_discarded())
        {
            raw = &parsed;
        }
    }
    if (IsReference(type.kind) && raw->is_null())
    {
        return true; // explicitly nothing
    }
    ValueCheck check{data, scope, type, *raw, fromMap, out, error};
    const auto kind = static_cast<std::size_t>(type.kind);
    if (kind >= sizeof kCheckers / sizeof kCheckers[0])
    {
        return check.Expected();
    }
    return kCheckers[kind](check);
}

namespace
{

// label: the override's key, or else (nullptr) "Class.field" of the component's class, named only when
// there is an error to say.
void CheckField(ContentData& data, const ObjectDesc& o, const ClassInfo* cls, const std::string* label,
                StagedField& f)
{
    std::string error;
    // Checkers report the cause of a failure through these two members of data, so they are
    // cleared before the check and again after it, to keep one field's cause from being blamed on
    // another.
    data.brokenFile = nullptr;
    data.lookupFailed = false;
    if (!CheckValue(data, *o.scope, f.field->type, f.raw, f.fromMap, f.value, error))
    {
        ContentError* same = nullptr;
        // Searches only after a failed asset lookup. If three fields name the same missing clip,
        // the first adds an error and the other two raise its uses count.
        for (std::size_t i = 0; data.lookupFailed && same == nullptr && i < data.errors.size(); ++i)
        {
            same =
                data.errors[i].message == error && !data.errors[i].file.empty() ? &data.errors[i] : nullptr;
        }
        // A broken file takes precedence over the field's own message, since the field fails only
        // as a consequence of it.
        if (data.brokenFile != nullptr)
        {
            data.FileError(*data.brokenFile, 1);
        }
        else if (same != nullptr)
        {
            same->uses += 1;
        }
        else
        {
            // cls may be null when a label is given, and is read only when there is none.
            data.Error(o.scope->file, o.path, label != nullptr ? *label : cls->name + "." + f.field->name,
                       error);
        }
    }
    data.brokenFile = nullptr;
    data.lookupFailed = false;
}

// Matches each override to a component of the template's root, not of its children, and appends
// the result to o.overrides. Running it twice on one object would append everything twice.
void CheckOverrides(ContentData& data, ObjectDesc& o)
{
    const ObjectDesc* root = o.instanceOf->root.get();
    if (root == nullptr || !o.rawOverrides.is_object())
    {
        return;
    }
    for (const auto& [key, value] : o.rawOverrides.items())
    {
        // "BoxCollider.size" looks only in components of class BoxCollider, while plain "size"
        // takes the first component that has such a field.
        std::size_t dot = key.find('.');
        std::string className = dot == std::string::npos ? std::string() : key.substr(0, dot);
        std::string fieldName = dot == std::string::npos ? key : key.substr(dot + 1);
        OverrideDesc ov;
        ov.key = key;
        // Ends at the first match, since ov.component is then no longer negative.
        for (std::size_t i = 0; i < root->components.size() && ov.component < 0; ++i)
        {
            const ComponentDesc& c = root->components[i];
            if (!className.empty() && c.cls->name != className)
            {
                continue;
            }
            if (const FieldInfo* field = c.cls->FindField(fieldName))
            {
                // An index into the root's components, valid only as long as that list keeps its
                // order.
                ov.component = static_cast<int>(i);
                // The true is fromMap: an override may write a vector or list as JSON text, such
                // as "[1, 2]".
                ov.field = {field, value, true, {}};
            }
        }
        if (ov.component < 0)
        {
            // A broken template may lack the component for that reason alone, so its file is
            // reported rather than the key.
            if (const std::string* broken = BrokenTemplateOf(data, o))
            {
                data.FileError(*broken, 1);
                continue;
            }
            data.Error(o.scope->file, o.path, key,
                       "template " + o.instanceOf->name() + " has no component with this field");
            continue;
        }
        CheckField(data, o, nullptr, &key, ov.field);
        // Stored whether or not the check passed; a failure shows only in data's errors.
        o.overrides.push_back(std::move(ov));
    }
}

} // namespace

// Walks the tree from o downwards: own fields, then overrides if o places a template, then
// children. Values name templates and other objects by path, so these must already be in data when
// the walk starts.
void CheckObject(ContentData& data, ObjectDesc& o)
{
    for (ComponentDesc& c : o.components)
    {
        for (StagedField& f : c.fields)
        {
            CheckField(data, o, c.cls, nullptr, f);
        }
    }
    if (o.instanceOf != nullptr)
    {
        CheckOverrides(data, o);
    }
    for (auto& child : o.children)
    {
        CheckObject(data, *child);
    }
}

} // namespace pf
