#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

namespace pellurix {
class EntradasRoteirizadas;
}

// The B2B invoices of a day of the month: NF-e typed on the entry form's core for registered companies, saved and
// authorised by the tax authority the installation points at, some corrected by a letter, some cancelled, and a
// range of numbers voided. Runs on the process's connected database under the window tests' application (the
// cancellation's justification is an input dialog), with the scripted message box and input dialogs answering.
namespace pellurix::mes {

struct NFeDoDia {
    qint64 chaveTabela = 0; // VEN_BASIC of the NF
    int numero = 0;
    QString chaveAcesso; // 44 digits
    int cliente = 0;
    Decimal total; // VEN_BASIC.VR_TOTAL_LIQUIDO
    int parcelas = 0; // bank-slip instalments (0: paid in cash)
    int status = 0; // VEN_NF.STATUS_NF at the end of the day: 100, or 135 once cancelled
    bool corrigida = false; // a correction letter was registered
    bool cancelada = false;
};

struct FaixaInutilizada {
    int serie = 0;
    int inicial = 0;
    int final = 0;
};

// What the day asks for: the invoices, how many of them get a correction letter and a cancellation (different
// invoices), and how many numbers are voided after the invoices (0: none).
struct PedidoNFeDia {
    int notas = 0;
    int cartas = 0;
    int cancelamentos = 0;
    int numerosInutilizados = 0;
};

struct ResultadoNFe {
    QList<NFeDoDia> notas;
    QList<FaixaInutilizada> inutilizadas;
    int cartas = 0;
    int canceladas = 0;
    Decimal totalAutorizado; // the invoices that stand (authorised, not cancelled)
    QStringList falhas; // in Portuguese; empty when everything asked was done
};

// The day's invoices of the branch in session on `dia` (the clock already on it): one to three goods with stock,
// at their price, for a registered company with CNPJ; cash or two to three bank slips.
ResultadoNFe Executa_NFe_Do_Dia(const QDate& dia, std::mt19937& sorteio, const PedidoNFeDia& pedido);

// While it lives, the text the user types in the program's next input dialog (a cancellation's reason); what no
// dialog asked for is taken back when it ends, so it never answers a later dialog. Runs under the scripted input
// dialogs.
class TextoDaProximaEntrada {
public:
    explicit TextoDaProximaEntrada(const QString& texto);
    ~TextoDaProximaEntrada();
    TextoDaProximaEntrada(const TextoDaProximaEntrada&) = delete;
    TextoDaProximaEntrada& operator=(const TextoDaProximaEntrada&) = delete;

private:
    EntradasRoteirizadas& m_entradas;
    int m_pendentes = 0; // the dialogs' answers queued before this one
};

} // namespace pellurix::mes
