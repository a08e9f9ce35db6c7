/* a */ select -- b
 /* c */ 1 x -- d */ e
 from dual -- f