/*
 * Asks for a period and reads the cheques to be received in it, with the two dates as the only
 * filter. On output, atualiza converts the dates, loads linhasAtuais and writes the audit line
 * before it lets the report go on.
 */
#include "reports/bank/forms/TF_DI_CheqRecebidos.h"

#include "reports/bank/ConsultasBancarias.h"
#include "reports/frame/forms/CamposPeriodo.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QLineEdit>

namespace pellurix::relatorios {

TF_DI_CheqRecebidos::TF_DI_CheqRecebidos(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_CheqRecebidos"), QStringLiteral("Cheques a receber por dia (F_DI_CheqRecebidos)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    listaLayouts(QStringLiteral("Cheques_pre_receber_por_dia"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exp. Excel"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    C_DataIni->setFocus();
}

std::optional<DadosLayout> TF_DI_CheqRecebidos::atualiza(SaidaRelatorio)
{
    // A text that does not convert gives an invalid QDate, and the output then stops without a
    // message from here.
    const QDate inicial = Valor_Data_SQL(C_DataIni->text()).toDate();
    const QDate final = Valor_Data_SQL(C_DataFim->text()).toDate();
    if (!inicial.isValid() || !final.isValid())
        return std::nullopt;
    linhasAtuais = Le_Linhas(Consulta_Cheques_Por_Dia({ inicial, final }));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum cheque foi encontrado."), QStringLiteral("CHEQUES A RECEBER POR DIA"), MsgErro);
        return std::nullopt;
    }
    // The audit line is a condition here: when it fails, no report goes out even though rows were
    // found.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE CHEQUES A RECEBER POR DIA")))
        return std::nullopt;
    // An empty DadosLayout is still a value and lets the output proceed; only nullopt stops it.
    return DadosLayout {};
}

} // namespace pellurix::relatorios
