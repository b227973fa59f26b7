SELECT tmp.DATA_FATURAMENTO
   , tmp.ROMANEIO
   , tmp.PLACA_VEICULO
   , tmp.CODIGO_REPRESENTANTE
   , tmp.CODIGO_CLIENTE
   , tmp.RAZAO_SOCIAL_CLIENTE
   , tmp.NOME_FANTASIA
   , tmp.especie_cobranca
   , tmp.banco
   , tmp.valor
   , tmp.data_emissao emissao
   , tmp.data_vencimento vencimento
   , SUM(tmp.valor) OVER() valor_total
   , SUM(tmp.valor) OVER(PARTITION BY tmp.especie_cobranca) total_especie
   , SUM(tmp.valor) OVER(PARTITION BY tmp.codigo_banco) total_banco
   , tmp.numero_titulo
   , :DATA_FATURAMENTO_INICIO
   , :DATA_FATURAMENTO_FIM
FROM (
SELECT DISTINCT
     P.DATA_FATURAMENTO
   , P.SEQUENCIAL_ROMANEIO ROMANEIO
   , RO.PLACA_VEICULO
   , P.CODIGO_REPRESENTANTE
   , P.CODIGO_CLIENTE
   , C.NOME_FANTAZIA RAZAO_SOCIAL_CLIENTE
   , R.NOME_FANTASIA
   , e.descricao especie_cobranca
   , b.nome banco
   , nvl(t.codigo_banco,0) codigo_banco
   , t.valor
   , t.data_emissao
   , t.data_vencimento
   , t.numero_titulo
FROM
    KORVA_VEN.PEDIDO P
  , KORVA_VEN.ITEM_PEDIDO I
  , KORVA_VEN.PRODUTO PR
  , KORVA_FIN.CLIENTE C
  , KORVA_FIN.REPRESENTANTE R
  , KORVA_VEN.ROMANEIO RO
  , KORVA_VEN.CATEGORIA_PEDIDO CP
  , korva_fin.especie_cobranca e
  , KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT
  , KORVA_FIN.TITULO_RECEBER T
  , korva_fin.banco b
WHERE
       (P.SEQUENCIAL_PEDIDO            = I.SEQUENCIAL_PEDIDO)
   AND (I.SEQUENCIAL_PRODUTO           = PR.SEQUENCIAL_PRODUTO)
   AND (CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO)
   AND (P.SEQUENCIAL_ROMANEIO          = RO.SEQUENCIAL_ROMANEIO)
   AND (R.CODIGO_REPRESENTANTE         = P.CODIGO_REPRESENTANTE)
   AND (P.SEQUENCIAL_REGIAO_VENDA      = DECODE(:SEQUENCIAL_REGIAO_VENDA,0,P.SEQUENCIAL_REGIAO_VENDA,:SEQUENCIAL_REGIAO_VENDA))
   AND (P.CODIGO_REPRESENTANTE         = DECODE(:CODIGO_REPRESENTANTE,0,P.CODIGO_REPRESENTANTE,:CODIGO_REPRESENTANTE))
   AND (C.CODIGO_CLIENTE               = P.CODIGO_CLIENTE)
   AND TRUNC(P.DATA_FATURAMENTO)       BETWEEN :DATA_FATURAMENTO_INICIO AND :DATA_FATURAMENTO_FIM
   AND (((:CATEGORIA = 1) AND (P.SEQUENCIAL_CATEGORIA_PEDIDO = DECODE(:SEQUENCIAL_CATEGORIA, 0, P.SEQUENCIAL_CATEGORIA_PEDIDO,:SEQUENCIAL_CATEGORIA))) OR (:CATEGORIA = 0))
   AND (((:CATEGORIA = 0) AND (CP.OPERACAO = 'V')) OR (:CATEGORIA = 1))
   AND (((R.FATURAR = 1) AND EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N
                                      WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                                        AND N.SITUACAO not in ('C','R'))) OR (R.FATURAR = 0))
   AND (P.CODIGO_EMPRESA               = DECODE(:CODIGO_EMPRESA, 0, P.CODIGO_EMPRESA, :CODIGO_EMPRESA))
   AND e.id_especie_cobranca           = p.id_especie_cobranca
   AND RT.SEQUENCIAL_PEDIDO            = P.SEQUENCIAL_PEDIDO
   AND RT.SEQUENCIAL_TITULO_RECEBER    = T.SEQUENCIAL_TITULO_RECEBER
   AND T.CODIGO_BANCO                  = B.CODIGO_BANCO(+)
   AND (P.CODIGO_CLIENTE               = DECODE(:CODIGO_CLIENTE,0,P.CODIGO_CLIENTE,:CODIGO_CLIENTE))
   AND NVL(CP.CODIGO_OBJETO_CUSTO,0) IN  (
                                     SELECT DECODE(CP.CODIGO_OBJETO_CUSTO,NULL,0,OB.CODIGO_OBJETO_CUSTO)
                                       FROM KORVA_GER.OBJETO_CUSTO OB
                                      WHERE DECODE(CP.CODIGO_OBJETO_CUSTO,NULL,0,OB.CODIGO_OBJETO_CUSTO) = NVL(CP.CODIGO_OBJETO_CUSTO,0)
                                        AND :CODIGO_OBJETO_CUSTO = 0
                                      UNION ALL
                                      SELECT OB.CODIGO_OBJETO_CUSTO
                                        FROM KORVA_GER.OBJETO_CUSTO OB
                                       WHERE OB.CODIGO_OBJETO_CUSTO  IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)
                                         AND :INCLUIR_FILHOS        = 'N'
                                         AND :CODIGO_OBJETO_CUSTO = 1
                                       UNION ALL
                                        SELECT OB.CODIGO_OBJETO_CUSTO
                                          FROM KORVA_GER.OBJETO_CUSTO OB
                                         WHERE :INCLUIR_FILHOS            = 'S'
                                           AND :CODIGO_OBJETO_CUSTO = 1
                                         START WITH OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)
                                         CONNECT BY PRIOR OB.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO_PAI
                                    )
ORDER BY P.SEQUENCIAL_ROMANEIO
) tmp
order by especie_cobranca, banco, numero_titulo
