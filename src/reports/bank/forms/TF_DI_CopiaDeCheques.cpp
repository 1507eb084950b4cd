/*
 * Prints copies of the cheques in a number range, with the account as a further filter. The
 * constructor builds the two number edits and loads the accounts once; Prepara_Cheque can then
 * preset them for a single cheque. On output, atualiza requires both numbers, loads linhasAtuais
 * and composes the subtitle from the edits and the first row. Abre_Copia_De_Cheque joins these
 * steps for callers that already know the cheque.
 */
#include "reports/bank/forms/TF_DI_CopiaDeCheques.h"

#include "finance/cash/ChequesImprimir.h"
#include "reports/bank/ConsultasBancarias.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace pellurix::relatorios {

TF_DI_CopiaDeCheques::TF_DI_CopiaDeCheques(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_CopiaDeCheques"), QStringLiteral("Cópia de cheque (F_DI_CopiaDeCheques)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    auto* grupo = new QGroupBox(QStringLiteral(" Intervalo de cheques  "), this);
    auto* grade = new QGridLayout(grupo);
    C_DataIni = new QLineEdit(grupo);
    C_DataIni->setObjectName(QStringLiteral("C_DataIni"));
    C_DataFim = new QLineEdit(grupo);
    C_DataFim->setObjectName(QStringLiteral("C_DataFim"));
    grade->addWidget(new QLabel(QStringLiteral("Nro. inicial"), grupo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Nro. final"), grupo), 0, 2);
    grade->addWidget(C_DataFim, 0, 3);
    for (QLineEdit* numero : { C_DataIni, C_DataFim }) {
        // Twelve is the stored width of a number; QLineEdit also cuts longer texts given by
        // setText to this length.
        numero->setMaxLength(12);
        // Numbers are stored as twelve-digit texts and compared as texts.
        connect(numero, &QLineEdit::editingFinished, this, [numero] {
            QString digitos = numero->text();
            digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            // This compares texts, not numbers. A blank edit or a single "0" is not greater than
            // "0" and stays as typed, while "1" or "25" goes on to the conversion. The stripped
            // digits serve this test only; the conversion gets the full text.
            if (digitos > QLatin1String("0"))
                numero->setText(Numero_Cheque_12(numero->text()).value_or(numero->text()));
        });
    }
    filtros->addWidget(grupo, 0, 0, 1, 4);
    C_NroConta = new QComboBox(this);
    C_NroConta->setObjectName(QStringLiteral("C_NroConta"));
    const LinhasRelatorio contas = Le_Linhas({ QStringLiteral("select NUMERO_CONTA from CTA_BAN"), {} });
    for (int i = 0; i < contas.quantidade(); ++i)
        C_NroConta->addItem(contas.texto(i, QStringLiteral("NUMERO_CONTA")));
    // QComboBox selects the first item added to an empty list, so the choice is cleared after
    // loading. Until an account is picked, currentText is empty, and that is what the query
    // receives.
    C_NroConta->setCurrentIndex(-1);
    filtros->addWidget(new QLabel(QStringLiteral("Conta :"), this), 1, 0);
    filtros->addWidget(C_NroConta, 1, 1);
    listaLayouts(QStringLiteral("Copia_de_Cheque"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar - ESC"));
}

// Needs the account list already loaded. setText does not emit editingFinished, so the number
// stays exactly as passed until the user leaves the edit or presses Enter in it.
void TF_DI_CopiaDeCheques::Prepara_Cheque(const QString& numero, const QString& conta)
{
    C_DataIni->setText(numero);
    C_DataFim->setText(numero);
    int escolhida = -1;
    // Both sides are trimmed, so padding in the stored account does not prevent a match. The loop
    // runs to the end: the last match wins, and without one the index stays -1.
    for (int i = 0; i < C_NroConta->count(); ++i)
        if (C_NroConta->itemText(i).trimmed() == conta.trimmed())
            escolhida = i;
    C_NroConta->setCurrentIndex(escolhida);
}

std::optional<DadosLayout> TF_DI_CopiaDeCheques::atualiza(SaidaRelatorio)
{
    if (C_DataIni->text().trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Favor informar Nro. inicial"), QStringLiteral("ERRO NR. INICIAL"), MsgErro);
        C_DataIni->setFocus();
        return std::nullopt;
    }
    if (C_DataFim->text().trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Favor informar Nro. final"), QStringLiteral("ERRO NR. FINAL"), MsgErro);
        C_DataFim->setFocus();
        return std::nullopt;
    }
    linhasAtuais = Le_Linhas(Consulta_Copia_Cheques(C_DataIni->text(), C_DataFim->text(), C_NroConta->currentText()));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum cheque foi encontrado."), QStringLiteral("CÓPIA DE CHEQUE"), MsgErro);
        return std::nullopt;
    }
    // The account comes from the first row rather than from the combo box, which may have no
    // choice. Row 0 exists because an empty result has already returned.
    const QString subtitulo = QStringLiteral("Intervalo de cheques : ") + C_DataIni->text() + QStringLiteral(" a ")
        + C_DataFim->text() + QStringLiteral(" - Conta : ") + linhasAtuais.texto(0, QStringLiteral("NUMERO_CONTA"));
    // The copy still goes out when its audit line could not be written (the box has said so).
    Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE CÓPIA DE CHEQUES EMITIDOS"));
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"), subtitulo);
    return dados;
}

void Abre_Copia_De_Cheque(const QString& numero, const QString& conta)
{
    // The dialog lives on the stack: exec blocks until it is closed, and it is destroyed on
    // return.
    TF_DI_CopiaDeCheques janela;
    janela.Prepara_Cheque(numero, conta);
    janela.exec();
}

} // namespace pellurix::relatorios
