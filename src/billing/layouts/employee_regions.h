#pragma once
// Whether the database user may see every sales region (the region lookups
// of the form and the choice of billing text of the run): VISUALIZAR_REGIOES
// of the user's employee row in KORVA_RH.FUNCIONARIO.
namespace korva::billing {

// The column read as a number: 1 means every region; a user without an
// employee row, or with a null, reads as 0. Database errors reach the caller.
double VisualizarRegioes();

}  // namespace korva::billing
