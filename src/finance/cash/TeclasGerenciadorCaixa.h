#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

// The cashier manager's buttons, shortcut keys and the fiscal printer's cash functions, free of windows:
// the screen asks here what a key does and whether a button may run.
namespace pellurix::caixa {

enum class AcaoCaixa {
    GerenciadorCaixa, // Ctrl+F11, "TEF Adm": the cash movement form
    Configuracao, // Ctrl+F1
    PedidoRemoto, // Ctrl+5
    Gaveta, // F3
    DataCaixa, // F4
    PedidoLocal, // F5
    CancelaCupom, // F6
    Quitar, // F7
    LeituraX, // F9
    NFe, // F11
    CupomFiscal, // F12
    Fechar, // Esc
    LeituraMemoriaFiscal, // "Leitura M.F." (no key)
    ReducaoZ, // "Redução Z" (no key)
    RelatorioOS, // "Cx Ven O.S." (no key): the service-order report
};

// What a key pressed on the screen runs, in order (Ctrl+5 is followed by the key's own action, none).
// F8 and the keys outside the table run nothing.
QList<AcaoCaixa> Acoes_Da_Tecla(int tecla, Qt::KeyboardModifiers modificadores);

// A button of the panel: its rights in the order they are asked, and whether it needs a ready fiscal printer
// (after the first right).
struct BotaoCaixa {
    QString nome;
    QString legenda;
    QStringList direitos;
    bool impressora = false;
    bool habilitado = true; // "Calendário" and "Calculadora" stay disabled
};
const QList<BotaoCaixa>& Botoes_Gerenciador_Caixa();
const BotaoCaixa* Botao_Gerenciador_Caixa(const QString& nome);

// The button's conditions, in order: the first right, the ready fiscal printer, the other rights. A refusal
// is silent here (the rights and printer services tell their own).
bool Pode_Executar_Botao(const BotaoCaixa& botao);

// What the screen and the main menu lend to the cash functions.
struct AcoesTelaCaixa {
    // The value dialog (Digita_Valor): the typed text, empty when cancelled or left empty.
    std::function<QString(const QString& titulo, const QString& rotulo)> digitarValor;
    std::function<void()> gerenciadorCaixa; // the main menu's "Gerenc. Caixa" action
    std::function<void()> leituraMemoriaFiscal; // the main menu's fiscal-memory reading
};

// Executa_Funcao_ECF: "SANGRIA", "SUPRIMENTO", "TROCAR_BOBINA", "TEF_OPERACOES", "LEITURA_MEMORIA_FISCAL"
// (any case). True when the function ran to its end.
bool Executa_Funcao_ECF(const QString& nome, const AcoesTelaCaixa& tela);

// Devices of the till when the screen is shown: the serial barcode reader (reader type 1) opened, and the
// fiscal printer's branch taken from the user's local INI ("FilialEcf" / "Filial"; 0 when missing or not a
// number).
void Prepara_Dispositivos_Caixa();

} // namespace pellurix::caixa
