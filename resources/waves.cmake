# The sounds that come with the program: each resources/waves/NAME.txt, the description
# of a short sound, is synthesised into the wave file NAME.wav of the program's wave
# folder (tools/wave_file_generator.cpp), named in Lithuanian as the shapes are.
tav_build_tool(wave_file_generator SOURCES tools/wave_file_generator.cpp)
tav_generated_files(wave_files wave_file_generator waves ${TAVRINO_PROGRAM_DIR}/wave wav
                    "Synthesising the sound")
