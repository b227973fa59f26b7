SELECT /*PRG# 346*/ o.codigo_objeto_custo, o.descricao
  FROM korva_ger.objeto_custo o
 WHERE o.codigo_objeto_custo = :codigo_objeto_custo
