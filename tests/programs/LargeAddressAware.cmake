# cmake -DPROGRAM=file.exe -P LargeAddressAware.cmake
# Fails unless PROGRAM is a 32-bit x86 PE file with IMAGE_FILE_LARGE_ADDRESS_AWARE in its
# COFF header's characteristics.

# The little-endian number of SIZE bytes at OFFSET of the file.
function(read_number offset size out)
    file(READ "${PROGRAM}" hex OFFSET ${offset} LIMIT ${size} HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR expected "${size} * 2")
    if(NOT digits EQUAL expected)
        message(FATAL_ERROR "${PROGRAM}: ends before byte ${offset} + ${size}")
    endif()
    set(value 0)
    math(EXPR last "${size} - 1")
    foreach(i RANGE ${last})
        math(EXPR position "${i} * 2")
        string(SUBSTRING "${hex}" ${position} 2 byte)
        math(EXPR value "${value} + (0x${byte} << (8 * ${i}))")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

function(expect what actual wanted)
    if(NOT actual EQUAL wanted)
        message(FATAL_ERROR "${PROGRAM}: ${what} is ${actual}, not ${wanted}")
    endif()
endfunction()

read_number(0 2 dosMagic)
expect("the DOS magic" ${dosMagic} 23117)  # "MZ"
read_number(60 4 peHeader)  # e_lfanew
read_number(${peHeader} 4 peSignature)
expect("the PE signature" ${peSignature} 17744)  # "PE\0\0"
math(EXPR machineOffset "${peHeader} + 4")
read_number(${machineOffset} 2 machine)
expect("the machine" ${machine} 332)  # IMAGE_FILE_MACHINE_I386
math(EXPR characteristicsOffset "${peHeader} + 22")
read_number(${characteristicsOffset} 2 characteristics)
math(EXPR largeAddressAware "${characteristics} & 0x20")
expect("the large-address-aware flag (0x20 of the characteristics ${characteristics})"
    ${largeAddressAware} 32)
message(STATUS "${PROGRAM}: large-address-aware (characteristics ${characteristics})")
