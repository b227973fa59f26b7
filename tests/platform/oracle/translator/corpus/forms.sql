select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from korva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
/
SELECT CODIGO_EMPRESA, DATA, ESPECIE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "ESPECIE"
