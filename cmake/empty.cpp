// keeps a target buildable while its folder is still empty
