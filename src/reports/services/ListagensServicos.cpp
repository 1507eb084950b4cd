/*
 * Describes two registry listings as data and builds the query they share. Each description is a
 * static object made on the first call and handed out by reference, and Consulta_Listagem_Servico
 * takes the table name and the labels for its checks from it.
 */
#include "reports/services/ListagensServicos.h"

#include "reports/frame/EmissaoRelatorio.h"

namespace pellurix::relatorios {

const DefinicaoListagemServico& Listagem_Servicos()
{
    // The values are matched to the fields by position, and nearly all are strings, so two swapped
    // entries would still compile. The empty entry is tituloFinalImpressao: this print has no
    // final title of its own.
    static const DefinicaoListagemServico d { QStringLiteral("TF_DI_Servico"), QStringLiteral("F_DI_Servico"),
        QStringLiteral("DIALOGO_IMPRESSAO"), QStringLiteral("Listagem_Servicos"), QStringLiteral("ListaServicos"),
        QStringLiteral("SERVICOS"), QStringLiteral("DESCRICAO"), QStringLiteral("TF_Cons_Servicos"),
        QStringLiteral("TabServicosConsCODIGO"), QStringLiteral("TabServicosConsDESCRICAO"), QStringLiteral("ServOS"),
        QStringLiteral("Serviço inicial"), QStringLiteral("Serviço final"), QStringLiteral("Serviço inicial : "),
        QStringLiteral("Serviço final    : "), {}, QStringLiteral("Serviço"), QStringLiteral("ERRO CÓD. SERVIÇO"),
        QStringLiteral("Nenhum Serviço foi encontrado."), QStringLiteral("LISTAR SERVIÇOS"), false };
    return d;
}

const DefinicaoListagemServico& Listagem_Andamentos_OS()
{
    // Here the print does have its own final title, one blank shorter than the other.
    static const DefinicaoListagemServico d { QStringLiteral("TF_DI_AndamentoOS"),
        QStringLiteral("Listagem de Andamento de O.S.                ( F_DI_AndamentoOS )"), QStringLiteral("CADASTRO"),
        QStringLiteral("Listagem_AndamentoOS"), QStringLiteral("ListaAndamentoOS"), QStringLiteral("ANDAMENTO_OS"),
        QStringLiteral("NOME"), QStringLiteral("TF_Cons_AndaOS"), QStringLiteral("TabAndaOSConsCODIGO"),
        QStringLiteral("TabAndaOSConsNOME"), QStringLiteral("AndaOS"), QStringLiteral("Andamento O.S. inicial"),
        QStringLiteral("Andamento O.S. final"), QStringLiteral("Andamento inicial : "),
        QStringLiteral("Andamento final    : "), QStringLiteral("Andamento final   : "), QStringLiteral("Andamento"),
        QStringLiteral("ERRO CÓD. ANDAMENTO O.S."), QStringLiteral("Nenhum Andamento foi encontrado."),
        QStringLiteral("LISTAR ANDAMENTO O.S."), true };
    return d;
}

std::optional<ConsultaRelatorio> Consulta_Listagem_Servico(
    const DefinicaoListagemServico& d, const QString& codigoInicial, const QString& codigoFinal)
{
    // The first code that fails ends the check, so the second is not looked at.
    if (!Confere_Codigo_Inteiro(codigoInicial, d.rotuloInicial) || !Confere_Codigo_Inteiro(codigoFinal, d.rotuloFinal))
        return std::nullopt;
    ConsultaRelatorio c;
    // The table name enters the text and must come from a fixed definition. The dereferences below
    // rely on both codes having passed the check above.
    c.sql = QStringLiteral("select * from ") + d.tabela + QStringLiteral(" A where A.CODIGO between ? and ?");
    c.valores << *Codigo_Inteiro(codigoInicial) << *Codigo_Inteiro(codigoFinal);
    return c;
}

} // namespace pellurix::relatorios
