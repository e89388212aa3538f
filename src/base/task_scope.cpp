/*
 * The destructor clears the shared flag, so every token handed out reads false.
 */
#include "base/task_scope.h"

TaskScope::TaskScope(QString tag) : alive_(std::make_shared<bool>(true)), tag_(std::move(tag)) {}

TaskScope::~TaskScope() { *alive_ = false; }
