#pragma once
// The persistent services every scene begins with, the save store first: a
// scene opened on its own reads and writes the save like the whole game, and
// the copies a later scene brings remove themselves.
namespace ember {

void BuildPersistentServices();

}  // namespace ember
