/*
 * Turns stream bytes into a Graph in two steps: readStreamView parses and checks them into a
 * StreamView, then toGraph copies that view into objects that own their strings and values.
 * Running out of memory while copying is reported like a parse failure, as an error with no graph.
 */
#include "engine/nrbf/nrbf_reader.h"

#include <new>

#include "engine/nrbf/nrbf_view.h"

namespace engine::nrbf {
namespace {

TypeRef owned(const ViewType& t) {
    return {t.binaryType, t.primitive, std::string(t.className), std::string(t.library)};
}

Graph toGraph(const StreamView& view) {
    Graph graph;
    std::vector<std::shared_ptr<const ClassShape>> shapes;
    auto shapeOf = [&](std::uint32_t classIndex, const ViewClass& c) {
        // Shapes are built on first use and shared by all objects of a class. Index 4 on an empty
        // list grows it to 5, leaving the other slots null until needed.
        if (classIndex >= shapes.size()) shapes.resize(classIndex + 1);
        if (!shapes[classIndex]) {
            auto shape = std::make_shared<ClassShape>();
            shape->name = c.name;
            shape->library = c.library;
            for (const ViewMember& m : view.members(c)) shape->members.push_back({std::string(m.name), owned(m.type)});
            shapes[classIndex] = std::move(shape);
        }
        return shapes[classIndex];
    };
    graph.objects.reserve(view.objects().size());
    // Objects keep the view's order, so the root index and references between objects carry over
    // unchanged.
    for (const ViewObject& o : view.objects()) {
        Object object;
        object.kind = o.kind;
        object.valueType = o.valueType;
        if (o.kind == Object::Kind::Class) object.shape = shapeOf(o.classIndex, view.classOf(o));
        if (o.kind == Object::Kind::String) object.text = o.text;
        if (o.kind == Object::Kind::Array) object.elementType = owned(o.elementType);
        const auto values = view.values(o);
        object.values.assign(values.begin(), values.end());
        graph.objects.push_back(std::move(object));
    }
    graph.root = view.root;
    return graph;
}

}  // namespace

ReadResult readStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    ReadResult result;
    StreamView view;
    if (!readStreamView(bytes, view, &result.error, limits)) return result;
    try {
        // Assigned only once toGraph has returned, so a failed allocation leaves no half-built
        // graph.
        result.graph = toGraph(view);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

}  // namespace engine::nrbf
