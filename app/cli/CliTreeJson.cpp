// SPDX-License-Identifier: MIT
#include "cli/CliTreeJson.h"

#include "cli/CliJson.h"

#include "matrix/Newick.h"

#include <cmath>

// Builds the document in one pass over the node array, so each node's index is its position there.
// Which keys a node gets depends on its kind: a root has child1 alone, a taxon neither child.
std::string TreeJson(const TPhyloTree &tree, const std::string &method) {
  static const char *const kinds[] = {"root", "taxon", "inner"};
  TJsonWriter json;
  json.BeginObject().Field("method", method).Field("taxa", tree.LeafCount).Field("newick", NewickText(tree));
  json.Key("nodes").BeginArray();
  for (std::size_t i = 0; i < tree.TreeNodes.size(); ++i) {
    const TRecPhyloTree &node = tree.TreeNodes[i];
    json.BeginObject().Field("index", static_cast<std::int64_t>(i)).Field("kind", kinds[node.Kind % 3]);
    json.NameField("label", node.Label);
    if (node.Kind != 1)
      json.Field("child1", node.Child1);
    if (node.Kind == 2)
      json.Field("child2", node.Child2).Field("value", node.Value);
    if ((tree.Method == TTreeMethod::NeighborJoining || tree.OwnLengths) && node.Kind != 0)
      json.Field("length", node.Length);
    // Support may be shorter than the node array, so the index is tested first; JSON has no
    // notation for NaN or infinity.
    if (node.Kind == 2 && i < tree.Support.size() && std::isfinite(tree.Support[i]))
      json.Field("support", tree.Support[i]);
    json.EndObject();
  }
  json.EndArray().EndObject();
  return json.Text();
}
