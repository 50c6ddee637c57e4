# Makes the ICU data of a medium: this machine's data package (the only content of
# libicudata) without the tables Qt never reads for a menu: the locales but English and
# the root, their currency, language, region, unit and zone names, collation but the root,
# break rules, transliteration, spelled-out numbers. The converters (the RTF reader decodes
# code pages through them), normalization, properties and time zone rules stay.
#   cmake -DLIBRARY=libicudata.so.NN -DICUPKG=icupkg -DOBJCOPY=objcopy -DOUTPUT=icudata.dat -P IcuData.cmake
cmake_minimum_required(VERSION 3.25)
# icupkg takes the package's name from its file's: both are OUTPUT's (icudtNNl.dat).
set(work ${OUTPUT}.work)
get_filename_component(package ${OUTPUT} NAME)
set(full ${work}/${package})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${OBJCOPY} -O binary -j .rodata ${LIBRARY} ${full} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${ICUPKG} -l ${full} OUTPUT_VARIABLE items COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" items "${items}")
set(kept_resources root.res res_index.res pool.res en.res en_US.res supplementalData.res zoneinfo64.res
  metaZones.res timezoneTypes.res windowsZones.res likelySubtags.res plurals.res numberingSystems.res
  keyTypeData.res icuver.res icustd.res dayPeriods.res grammaticalFeatures.res genderList.res langInfo.res
  coll/root.res coll/res_index.res coll/ucadata.icu)
set(removed "")
foreach(item IN LISTS items)
  string(STRIP "${item}" item)
  if(item STREQUAL "" OR item IN_LIST kept_resources)
    continue()
  endif()
  if(item MATCHES "/" OR item MATCHES "\\.res$")
    string(APPEND removed "${item}\n")
  endif()
endforeach()
file(WRITE ${work}/removed.txt "${removed}")
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${ICUPKG} -r ${work}/removed.txt ${full} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${work})
