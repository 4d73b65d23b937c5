# The turtle shapes that come with the program: each resources/shapes/NAME.txt, a
# drawing of its phases pixel by pixel, is written as the image file NAME.lgw of the
# program's image folder, with the shape's name behind its phases
# (tools/shape_file_generator.cpp). A file is named as its shape is, Lithuanian letters
# and all, so that what a chooser shows is what a child types after `setshape`.
tav_build_tool(shape_file_generator SOURCES tools/shape_file_generator.cpp LINKS tavpictures tavplatform)
tav_generated_files(shape_files shape_file_generator shapes ${TAVRINO_PROGRAM_DIR}/image lgw
                    "Drawing the turtle shape")
