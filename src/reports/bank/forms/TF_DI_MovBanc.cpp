/*
 * Reports the bank movement of one account over a period. The constructor builds the period edits
 * and fills the account list once, in account order. On output, atualiza stops when a date or the
 * account is missing, loads linhasAtuais, writes the audit line and returns a subtitle built from
 * the dates and the first row.
 */
#include "reports/bank/forms/TF_DI_MovBanc.h"

#include "reports/bank/ConsultasBancarias.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QLineEdit>
#include <QComboBox>
#include <QLabel>

namespace pellurix::relatorios {

TF_DI_MovBanc::TF_DI_MovBanc(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_MovBanc"), QStringLiteral("Relatório de Movimento Bancário"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    C_NroConta = new QComboBox(this);
    C_NroConta->setObjectName(QStringLiteral("C_NroConta"));
    const LinhasRelatorio contas
        = Le_Linhas({ QStringLiteral("select NUMERO_CONTA from CTA_BAN order by NUMERO_CONTA"), {} });
    // The first account added becomes the current one, as QComboBox does with an empty list. The
    // dialog therefore opens with an account chosen whenever the table has any.
    for (int i = 0; i < contas.quantidade(); ++i)
        C_NroConta->addItem(contas.texto(i, QStringLiteral("NUMERO_CONTA")));
    filtros->addWidget(new QLabel(QStringLiteral("Nro. conta"), this), 1, 0);
    filtros->addWidget(C_NroConta, 1, 1);
    listaLayouts(QStringLiteral("Movimento_Bancario"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

std::optional<DadosLayout> TF_DI_MovBanc::atualiza(SaidaRelatorio)
{
    // A missing date or account does nothing: the date edit has already said what is wrong with it.
    const QDate inicial = Valor_Data_SQL(C_DataIni->text()).toDate();
    const QDate final = Valor_Data_SQL(C_DataFim->text()).toDate();
    // With no accounts in the list this text is empty, and the test below stops the output along
    // with the invalid dates.
    const QString conta = C_NroConta->currentText().trimmed();
    if (!inicial.isValid() || !final.isValid() || conta.isEmpty())
        return std::nullopt;
    linhasAtuais = Le_Linhas(Consulta_Mov_Banc({ inicial, final }, conta));
    if (linhasAtuais.vazia()) {
        // The message formats the dates again through Formata_Data_SQL, while the subtitle below
        // receives the edits' texts as they are.
        ExibeMsg(QStringLiteral("Nada encontrado iniciando em ") + Formata_Data_SQL(C_DataIni->text())
                + QStringLiteral(" e terminando em ") + Formata_Data_SQL(C_DataFim->text()),
            QStringLiteral("MOVIMENTO BANCÁRIO"), MsgErro);
        return std::nullopt;
    }
    // The statement still goes out when its audit line could not be written (the box has said so).
    Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DO MOVIMENTO BANCÁRIO"));
    DadosLayout dados;
    // Bank and account are taken from row 0, which exists because an empty result has already
    // returned. The query is limited to one account, so the first row can name it for the whole
    // report.
    dados.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"),
        Subtitulo_Mov_Banc(C_DataIni->text(), C_DataFim->text(), linhasAtuais.texto(0, QStringLiteral("CODIGO_BANCO")),
            linhasAtuais.texto(0, QStringLiteral("NUMERO_CONTA"))));
    return dados;
}

} // namespace pellurix::relatorios
