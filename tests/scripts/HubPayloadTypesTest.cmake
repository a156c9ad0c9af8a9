# The hub's typed Notify<id>(payload) refuses, at compile time, a payload of
# another type than the id's: each row below is compiled on its own and must
# fail with the typed face's own message, while the same file sending the
# right types compiles.
#
# cmake -DCOMPILER=<c++> -DINCLUDES=<dir|dir...> -DWORK=<scratch dir> -P HubPayloadTypesTest.cmake

set(preamble [=[
#include "canvas/CDragRecord.h"
#include "canvas/ToolChoice.h"
#include "model/CAppServices.h"
#include "model/PageRenamedNotice.h"
#include "model/ScriptEventRecord.h"
#include "store/ServerEventRecord.h"

#include <memory>
#include <string>
#include <vector>

void Send(CAppServices& hub, CElemeBaseAttrModel* element, CPageView* view, CPageSide* page,
          std::vector<CElemeBaseAttrModel*>& list, const std::wstring& text, const ServerEventRecord& event,
          const ScriptEventRecord& script)
{
    (void)element; (void)view; (void)page; (void)list; (void)text; (void)event; (void)script;
]=])

# Sends every kind of payload as its id expects it.
set(right [=[
    hub.Notify<kNotifyTreeChanged>();
    hub.Notify<kNotifyElementSelected>(element);
    hub.Notify<kNotifyElementMoved>(&list);
    hub.Notify<kNotifyElementsRemoved>(nullptr);
    hub.Notify<kNotifyViewActivated>(view);
    hub.Notify<kNotifyElementRenamed>(text);
    hub.Notify<kNotifyToolBarValue>(&text);
    hub.Notify<kNotifyScrolledX>(12);
    hub.Notify<kNotifyServerEventAdded>(event);
    hub.Notify<kNotifyScriptEventRemoved>(script);
    hub.Notify<kNotifyPageRenamed>(PageRenamedNotice{L"a.qel", L"b.qel", L"b.qel"});
    hub.Notify<kNotifyDragToCanvas>(std::make_unique<CDragRecord>(0, L"", CDragRecord::kComponent));
    hub.Notify<kNotifyToolPicked>(std::make_unique<ToolChoice>(1, nullptr));
]=])

# Each row: the wrong send, then the message it must fail with.
set(wrong_sends
  "hub.Notify<kNotifyElementSelected>(view)"          "carries another payload type"
  "hub.Notify<kNotifySelectionEmpty>(page)"           "carries another payload type"
  "hub.Notify<kNotifyElementMoved>(list)"             "carries another payload type"
  "hub.Notify<kNotifyElementRenamed>(&text)"          "carries another payload type"
  "hub.Notify<kNotifyElementRenamed>(nullptr)"        "carries another payload type"
  "hub.Notify<kNotifyScrolledY>(&text)"               "carries another payload type"
  "hub.Notify<kNotifyServerEventAdded>(script)"       "carries another payload type"
  "hub.Notify<kNotifyToolPicked>(new ToolChoice(1, nullptr))" "carries another payload type"
  "hub.Notify<kNotifyToolPicked>(std::make_unique<CDragRecord>(0, L\"\", 0))" "carries another payload type"
  "hub.Notify<kNotifyTreeChanged>(element)"           "carries no payload"
  "hub.Notify<kNotifyElementSelected>()"              "carries a payload")

set(flags -std=c++20 -fsyntax-only)
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile name body result_var output_var)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "${preamble}${body}}\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

set(failures "")
compile(right "${right}" result output)
if(NOT result EQUAL 0)
  string(APPEND failures "the right payloads did not compile:\n${output}\n")
endif()

list(LENGTH wrong_sends count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR m "${i} + 1")
  list(GET wrong_sends ${i} send)
  list(GET wrong_sends ${m} message)
  compile(wrong_${i} "    ${send};\n" result output)
  if(result EQUAL 0)
    string(APPEND failures "compiled, but must not: ${send}\n")
  elseif(NOT output MATCHES "${message}")
    string(APPEND failures "failed without \"${message}\": ${send}\n${output}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
