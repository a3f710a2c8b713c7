# torus_font_licence(FONT DOCS LICENCES RESULT): the licence file of the package that installed
# FONT, in RESULT ("" where none is found). Debian keeps it as DOCS/PACKAGE/copyright, the package
# told by dpkg-query; Fedora, openSUSE and Arch keep it in LICENCES/PACKAGE/, the package told by
# rpm or pacman, or else the folder named for the font's family (dejavu-sans-fonts, ttf-dejavu,
# liberation-fonts...). DOCS and LICENCES are /usr/share/doc and /usr/share/licenses but for
# the tests.
function(torus_font_licence font docs licences result)
  set(found "")
  execute_process(COMMAND dpkg-query -S ${font} OUTPUT_VARIABLE package ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" package "${package}")
  if(package AND EXISTS "${docs}/${package}/copyright")
    set(found "${docs}/${package}/copyright")
  endif()
  set(packages)
  if(NOT found)
    execute_process(COMMAND rpm -qf --queryformat "%{NAME}" ${font} OUTPUT_VARIABLE package
                    RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed EQUAL 0 AND package)
      list(APPEND packages ${package})
    endif()
    execute_process(COMMAND pacman -Qoq ${font} OUTPUT_VARIABLE package RESULT_VARIABLE failed
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed EQUAL 0 AND package)
      list(APPEND packages ${package})
    endif()
    # DejaVuSans-Bold.ttf is of the family "dejavu".
    get_filename_component(name ${font} NAME_WE)
    string(REGEX REPLACE "^([A-Z][a-z]+).*" "\\1" family "${name}")
    string(TOLOWER "${family}" family)
    file(GLOB by_family LIST_DIRECTORIES true "${licences}/*${family}*")
    list(SORT by_family)
    foreach(folder ${by_family})
      get_filename_component(package ${folder} NAME)
      list(APPEND packages ${package})
    endforeach()
  endif()
  foreach(package ${packages})
    if(NOT found)
      file(GLOB texts LIST_DIRECTORIES false "${licences}/${package}/*")
      list(SORT texts)
      if(texts)
        list(GET texts 0 found)
      endif()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()
