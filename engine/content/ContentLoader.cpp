/*
 * Turns the text of the content files into a ContentSet and a list of problems. Data goes from
 * text to parsed documents, then through one ObjectBuilder into templates, assets and a trial
 * scene, and last through the content rules. A problem does not end the load: it is reported and
 * the later steps carry on with what is left, so one run can report many. The steps share one
 * ProblemSink and one ContentSet, and Loader::Run sets their order.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentRules.h"
#include "engine/content/ContentText.h"
#include "engine/content/NestingScan.h"
#include "engine/content/ObjectBuilder.h"

namespace lf {
namespace {

constexpr const char* kSceneFile = "scene.json";
constexpr const char* kLayersFile = "layers.json";
constexpr const char* kAssetsFile = "assets.json";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Stem(const std::string& file) {
  size_t slash = file.rfind('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  // Cuts five characters without looking at them, so `file` must end in ".json":
  // "templates/enemies/Soldier.json" gives "Soldier".
  return name.substr(0, name.size() - 5);  // ".json"
}

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error while parsing ..."; the place becomes the path, the rest the message.
void ReportSyntax(ProblemSink& sink, const std::string& file, const std::string& what) {
  std::string text = what;
  size_t at = text.find(" at line ");
  std::string place;
  if (at != std::string::npos) {
    size_t colon = text.find(": ", at);
    place = text.substr(at + 4, colon == std::string::npos ? std::string::npos : colon - at - 4);
    text = colon == std::string::npos ? "" : text.substr(colon + 2);
  } else if (size_t bracket = text.find("] "); bracket != std::string::npos) {
    // Without a place in the message only the bracketed id is cut, and the path stays empty.
    text = text.substr(bracket + 2);
  }
  sink.Report(file, place, Expected("valid JSON (comments allowed)", text));
}

class Loader {
 public:
  Loader(const ContentFiles& files) : files_(files), content_(std::make_unique<ContentSet>()), builder_(*content_, sink_) {}

  // The order matters: template names are all indexed before the first template is built, and
  // fields are applied only after every asset, template and scene object has gone through the
  // builder. Rules come after that because they read the fields. Call it once per Loader, since it
  // moves content_ out at the end.
  ContentLoad Run() {
    for (const Problem& p : files_.problems) sink_.Add(p);
    ParseFiles();
    if (layers_) ReadLayers(*layers_);
    IndexTemplates();
    for (const ContentSet::Document* doc : assetDocs_) ReadAssets(*doc);
    for (auto& [name, doc] : content_->templateDocuments)
      if (auto root = builder_.BuildTemplate(*doc, name)) content_->templates[name] = std::move(root);

    // The scene is built once, detached, to check it; the recipe builds the live one.
    std::vector<std::unique_ptr<GameObject>> sceneRoots;
    // With no parsed scene, a missing file is reported only if the folder was read without
    // problems. A scene.json that was there but failed to parse has its own problem already.
    if (content_->scene)
      builder_.BuildScene(*content_->scene, [&sceneRoots](std::string name) {
        // The returned pointer stays good while sceneRoots grows, because the vector moves its
        // unique_ptrs and not the objects.
        sceneRoots.push_back(GameObject::CreateDetached(std::move(name)));
        return sceneRoots.back().get();
      });
    else if (files_.problems.empty() && !files_.texts.count(kSceneFile))
      sink_.Report(kSceneFile, "", Expected("a scene file", "none"));
    builder_.ApplyFields();
    RunRules();
    if (content_->scene) RunSceneRules(sceneRoots);
    // OnLoaded runs only when the whole load, rules included, found nothing, so no asset gets the
    // call in a set that has problems.
    if (sink_.Empty())
      for (auto& [kind, table] : content_->assets)
        for (auto& [name, asset] : table) asset->OnLoaded();

    ContentLoad load;
    load.content = std::move(content_);
    load.problems = sink_.Problems();
    return load;
  }

 private:
  void Report(const Where& where, std::string message) { sink_.Report(where.file, where.path, std::move(message)); }

  void ParseFiles() {
    // The map gives files in path order, which decides which of two files with the same template
    // or asset name counts as the first.
    for (auto& [file, text] : files_.texts) {
      bool isTemplate = StartsWith(file, "templates/");
      bool isAsset = file == kAssetsFile || StartsWith(file, "assets/");
      if (!isTemplate && !isAsset && file != kSceneFile && file != kLayersFile) {
        sink_.Report(file, "", Expected("scene.json, layers.json, assets.json or a file under templates/ or assets/",
                                        "a file the game does not read"));
        continue;
      }
      if (auto deep = FindNestingPast(text, kMaxContentNesting)) {
        sink_.Report(file, "line " + std::to_string(deep->line) + ", column " + std::to_string(deep->column),
                     Expected("at most " + std::to_string(kMaxContentNesting) + " levels of nested lists and objects",
                              "more"));
        continue;
      }
      Json json;
      try {
        json = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
      } catch (const Json::exception& e) {
        ReportSyntax(sink_, file, e.what());
        continue;
      }
      // The set owns the document, and scene, layers_ and the two lists keep its address.
      // `documents` must therefore leave its elements in place as it grows.
      ContentSet::Document& doc = content_->documents.emplace_back(ContentSet::Document{file, std::move(json)});
      if (file == kSceneFile)
        content_->scene = &doc;
      else if (file == kLayersFile)
        layers_ = &doc;
      else if (isTemplate)
        templateDocs_.push_back(&doc);
      else
        assetDocs_.push_back(&doc);
    }
  }

  // Names are read before pairs because pairs are looked up by name. If one name is bad, the set
  // keeps the layer names it had, and the pairs are checked against those.
  void ReadLayers(const ContentSet::Document& doc) {
    Where top{doc.file, ""};
    const Json& json = doc.json;
    if (!json.is_object()) return Report(top, Expected("an object {\"layers\": [...]}", Describe(json)));
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.key() != "layers" && it.key() != "ignoreCollisions")
        Report(top.Key(it.key()), Expected("\"layers\" or \"ignoreCollisions\"", Quoted(it.key())));

    if (auto list = json.find("layers"); list != json.end()) {
      Where at = top.Key("layers");
      if (!list->is_array() || list->empty() || list->size() > size_t(kLayerCount))
        return Report(at, Expected("a list of 1 to 32 layer names", Describe(*list)));
      std::vector<std::string> names;
      bool ok = true;
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        // An empty name may repeat, another may not: in ["Road", "", "", "Road"] the entry at
        // index 3 is reported. The whole list is then dropped, since skipping one entry would
        // shift the index of each layer after it.
        bool unique = e.is_string() && (e.get_ref<const std::string&>().empty() ||
                                        std::find(names.begin(), names.end(), e.get_ref<const std::string&>()) == names.end());
        if (!unique) {
          Report(at.Index(i), Expected("a layer name used once (\"\" for an unused layer)", Describe(e)));
          ok = false;
          continue;
        }
        names.push_back(e.get<std::string>());
      }
      if (ok) content_->layerNames = std::move(names);
    }

    if (auto pairs = json.find("ignoreCollisions"); pairs != json.end()) {
      Where at = top.Key("ignoreCollisions");
      if (!pairs->is_array()) return Report(at, Expected("a list of layer pairs [[\"A\", \"B\"], ...]", Describe(*pairs)));
      for (size_t i = 0; i < pairs->size(); ++i) {
        const Json& pair = (*pairs)[i];
        // Starting at -1 sends a malformed pair down the same path as an unknown layer name.
        int a = -1, b = -1;
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
          a = content_->LayerIndex(pair[0].get_ref<const std::string&>());
          b = content_->LayerIndex(pair[1].get_ref<const std::string&>());
        }
        if (a < 0 || b < 0) {
          Report(at.Index(i), Expected("a pair of layer names (" + ListNames(content_->layerNames) + ")", Describe(pair)));
          continue;
        }
        // Both rows are cleared so that the matrix stays symmetric: for layers 2 and 5, row 2
        // loses layer 5 and row 5 loses layer 2. Repeating a pair changes nothing.
        content_->layerMatrix[a].bits &= ~LayerMask::Of(b).bits;
        content_->layerMatrix[b].bits &= ~LayerMask::Of(a).bits;
      }
    }
  }

  void IndexTemplates() {
    for (const ContentSet::Document* doc : templateDocs_) {
      std::string name = Stem(doc->file);
      Where at{doc->file, ""};
      if (doc->json.is_object())
        if (auto n = doc->json.find("name"); n != doc->json.end() && n->is_string()) name = n->get<std::string>();
      // '/' and '#' separate objects and components in problem paths such as "Road/Start
      // 1/Enemy#EnemyController", so a name may not hold them.
      if (name.empty() || name.find_first_of("/#") != std::string::npos) {
        Report(at, Expected("a template name without '/' or '#'", Quoted(name)));
        continue;
      }
      // emplace keeps the entry already there, so the first file stays the template and the later
      // one is reported but never built.
      auto [it, added] = content_->templateDocuments.emplace(name, doc);
      if (!added)
        Report(at, Expected("a template name used once", Quoted(name) + ", also the name in " + it->second->file));
    }
  }

  void ReadAssets(const ContentSet::Document& doc) {
    Where top{doc.file, ""};
    if (!doc.json.is_object()) return Report(top, Expected("an object {\"kind\": {\"Name\": {fields}}}", Describe(doc.json)));
    for (auto kind = doc.json.begin(); kind != doc.json.end(); ++kind) {
      Where kw = top.Child(kind.key());
      if (!AssetTypeRegistry::Has(kind.key())) {
        std::vector<std::string> kinds = AssetTypeRegistry::Kinds();
        Report(kw, Expected("an asset kind (" + ListNames(kinds) + ")", Quoted(kind.key())) + DidYouMean(kind.key(), kinds));
        continue;
      }
      if (!kind.value().is_object()) {
        Report(kw, Expected("an object of " + kind.key() + "s by name", Describe(kind.value())));
        continue;
      }
      for (auto entry = kind.value().begin(); entry != kind.value().end(); ++entry) {
        Where aw = kw.Child(entry.key());
        // The key includes the kind, so two kinds may each have a "Road". The name is taken before
        // its value is checked, so a second "material/Road" is reported even if the first was not
        // an object.
        auto [seen, added] = assetFiles_.emplace(kind.key() + "/" + entry.key(), doc.file);
        if (!added) {
          Report(aw, Expected("a " + kind.key() + " name used once", Quoted(entry.key()) + ", also in " + seen->second));
          continue;
        }
        if (!entry.value().is_object()) {
          Report(aw, Expected("an object of fields", Describe(entry.value())));
          continue;
        }
        std::unique_ptr<Asset> asset = AssetTypeRegistry::Create(kind.key());
        asset->name = entry.key();
        // The asset lives on the heap, so its address is the same after the move into the table
        // below, and builder items that point to it stay valid for RunRules.
        builder_.AddAsset(*asset, kind.key(), entry.value(), aw);
        content_->assets[kind.key()][entry.key()] = std::move(asset);
      }
    }
  }

  void RunRules() {
    for (const ObjectBuilder::Item& item : builder_.Items()) {
      if (item.hadProblems) continue;
      RuleReport report(sink_, *content_, [&item](std::string_view field) {
        return field.empty() ? item.where : item.FieldWhere(field);
      });
      if (item.component)
        ContentRules::Check(*item.component, report);
      else
        ContentRules::Check(*item.asset, report);
    }
  }

  void RunSceneRules(const std::vector<std::unique_ptr<GameObject>>& roots) {
    std::vector<const GameObject*> order;
    for (const auto& root : roots) order.push_back(root.get());
    SceneRuleReport report(sink_, *content_, content_->scene->file, order);
    ContentRules::CheckScene(report);
  }

  const ContentFiles& files_;
  ProblemSink sink_;
  std::unique_ptr<ContentSet> content_;
  // Members are built in the order declared, and the constructor hands *content_ and sink_ to
  // builder_, so both must stay above it.
  ObjectBuilder builder_;
  const ContentSet::Document* layers_ = nullptr;
  std::vector<const ContentSet::Document*> templateDocs_;
  std::vector<const ContentSet::Document*> assetDocs_;
  std::map<std::string, std::string> assetFiles_;  // "kind/name" -> file that declared it
};

}  // namespace

ContentLoad LoadContent(const ContentFiles& files) { return Loader(files).Run(); }

// The temporary ContentFiles lives until the return expression is done, which covers the Loader
// that holds a reference to it.
ContentLoad LoadContent(const std::string& folder) { return LoadContent(ContentFiles::ReadFolder(folder)); }

}  // namespace lf
