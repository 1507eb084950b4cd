#pragma once

#include "nfe/entry/NotaEntrada.h"

// The start wizard's step buttons: the operation (step 1), the purpose (step 2) with what each purpose
// forces, the presence (step 4), the consumer-or-resale combo of page 5, the default of step 3 from the
// branch's history, the kind of NF as a sentence and the end of the wizard.
namespace pellurix::nfe {

class ServicosEntradaNF;

// Whether the step-2 button may be pressed for the operation of step 1: an entry offers Devolução, Retorno,
// Complementar, Lançamentos and Outras Entradas; Serviços only for a company in the Federal District.
bool Finalidade_Habilitada(const NotaEntrada& nota, FinalidadeAssistente finalidade);

// btnNotaSaidaClick / btnNotaEntradaClick; `clicado` is false when code runs the handler (no advance).
void Escolhe_Saida(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado);
void Escolhe_Entrada(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado);

// What a purpose button leaves to the screen.
enum class AcaoFinalidade {
    Nenhuma, // recorded only (code ran the handler, or the resale was refused)
    Avancou, // step 3 shown (Venda) or the wizard ended (Complementar)
    PainelDevolucao, // the return panel is to be shown
    SugerirCFOP, // the CFOP suggestion (destination, then the suggestion panel) is to run
};
AcaoFinalidade Escolhe_Finalidade(
    NotaEntrada& nota, ServicosEntradaNF& servicos, FinalidadeAssistente finalidade, bool clicado);
// A purpose change empties the CFOPs and keys typed for the previous one and resets steps 3 to 5.
void Limpa_CFOP_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos);

// btnConsumoClick / btnRevendaClick; false when the resale question was answered for consumption.
bool Escolhe_Motivo(NotaEntrada& nota, bool revenda, bool clicado, ServicosEntradaNF& servicos);
// cbMotivo changed on page 5 ("Revender/Outros" when `revenda`); false (with its message) when a recipient
// with a CPF/CNPJ but no state registration is taken for resale.
bool Altera_Motivo_Combo(NotaEntrada& nota, bool revenda);

// Presence buttons btIndPres1..6 and the entries of cbbIndPresenca.
int Indice_Presenca_Do_Botao(int botao); // 1..6 -> 1, 2, 3, 4, 5, 0; -1 otherwise
int Botao_Presenca_Do_Indice(int indice); // the inverse
// "Não se aplica" only for a transfer, an adjustment or a complementary NF.
bool Presenca_Habilitada(const NotaEntrada& nota, int botao);
void Escolhe_Presenca(NotaEntrada& nota, int botao);

// "C" or "R": the default of step 3 from the issuing branch's last ten NFs (a tie is consumption).
QString Motivo_Mais_Usado(int filial);

// The NF's kind from the pressed purpose ("Nota Fiscal de Venda"); abbreviated, its first "Nota Fiscal "
// and then its first "de " are dropped ("Venda"). `padrao` comes back when no purpose is pressed.
QString Descricao_Tipo_NF(const NotaEntrada& nota, bool abreviado, const QString& padrao = {});

// "Mais Finalidades...": the purpose 11 and the panel of other purposes (whose buttons are not offered yet).
void Escolhe_Mais_Finalidades(NotaEntrada& nota);
void Fecha_Mais_Finalidades(NotaEntrada& nota);

// The summary panels of the data pages: the CFOP, the operation and the kind of NF.
struct ResumoAssistente {
    QString cfop; // "-" without one
    QString operacao;
    QString finalidade;
};
ResumoAssistente Atualiza_Info_Assistente(const NotaEntrada& nota);

// The end of the wizard: the answers recorded and applied to the header, page 5 shown.
void Conclui_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos);

} // namespace pellurix::nfe
