#pragma once

// The database action a record waits for: what its store will do with it next.
namespace Database {

enum ActionType { None = 0, Insert = 1, Update = 2, Delete = 3 };

}  // namespace Database
