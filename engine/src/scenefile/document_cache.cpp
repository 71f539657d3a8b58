// Parsed scene files, kept so that a screen built again, a timeline loaded
// beside its tree, an instanced file and a file read ahead on the loading
// worker are parsed once.
#include <map>
#include <mutex>

#include "engine/files.h"
#include "scenefile/model.h"

namespace engine::scenefile {
namespace {

// Big files are parsed each time rather than held; the whole cache is
// dropped when it would grow past its count (tests make many small files).
constexpr size_t kMaxCachedBytes = size_t(1) << 20;
constexpr size_t kMaxCachedFiles = 256;

struct CachedDocument {
    std::string text;
    std::shared_ptr<const Document> document;
};

class DocumentCache {
public:
    std::shared_ptr<const Document> find(const std::string& key, const std::string& text) {
        std::lock_guard lock(mutex_);
        auto found = documents_.find(key);
        return found != documents_.end() && found->second.text == text ? found->second.document : nullptr;
    }
    void keep(const std::string& key, std::string text, std::shared_ptr<const Document> document) {
        if (text.size() > kMaxCachedBytes) return;
        std::lock_guard lock(mutex_);
        if (documents_.size() >= kMaxCachedFiles && !documents_.count(key)) documents_.clear();
        documents_[key] = {std::move(text), std::move(document)};
    }

private:
    std::mutex mutex_;
    std::map<std::string, CachedDocument> documents_;
};

DocumentCache& documentCache() {
    // Never destroyed: the loading worker may still read files at exit.
    static auto* cache = new DocumentCache;
    return *cache;
}

}  // namespace

std::shared_ptr<const Document> loadDocument(const std::string& file) {
    const std::string fullPath = Files::instance().fullPath(file);
    std::optional<std::string> contents = fullPath.empty() ? std::nullopt : Files::readFileAt(fullPath);
    if (!contents) throw LoadError(errorLine(file, "", "cannot read the scene file (missing or unreadable)"));
    // The name is part of the key: messages name the file as it was asked for.
    const std::string key = fullPath + '\n' + file;
    if (auto cached = documentCache().find(key, *contents)) return cached;
    auto document = std::make_shared<const Document>(parseDocument(*contents, file));
    documentCache().keep(key, std::move(*contents), document);
    return document;
}

}  // namespace engine::scenefile
