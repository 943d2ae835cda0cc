#pragma once
// The database layer's classes that other headers name only by pointer or reference.

namespace db {
class Connection;
class Dataset;
class TF_DataModule;
}  // namespace db
