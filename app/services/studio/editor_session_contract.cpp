#include "services/studio/editor_session_contract.h"

EditorSessionContract::~EditorSessionContract() = default;
