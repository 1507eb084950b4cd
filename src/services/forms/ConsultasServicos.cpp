/*
 * Fills two look-up definitions, one over ANDAMENTO_OS and one over GR_SERV, and registers them
 * under the names they are opened by. Both start from the same helper, which sets the texts and
 * the code-or-name search. The caller then adds the grid columns and the search label, and
 * registers the definition last, once it is complete.
 */
#include "services/forms/ConsultasServicos.h"

#include "shared/forms/TF_ConsultaCadastro.h"

namespace pellurix {

namespace {
// A look-up searched by code (a whole number) or by the beginning of the name.
DefinicaoConsultaCadastro porCodigoOuNome(const char* nome, const char* titulo, const char* sql, const char* prefixo)
{
    DefinicaoConsultaCadastro d;
    d.nome = QString::fromUtf8(nome);
    d.titulo = QString::fromUtf8(titulo);
    d.sql = QString::fromUtf8(sql);
    d.prefixo = QString::fromUtf8(prefixo);
    // The search works on the CODIGO and NOME columns, so a statement passed to this helper has to
    // select both under exactly those names.
    d.busca.regra = RegraBusca::CodigoOuNome;
    d.busca.colunaCodigo = QStringLiteral("CODIGO");
    d.busca.colunaNome = QStringLiteral("NOME");
    return d;
}
} // namespace

void registrarConsultasServicos()
{
    DefinicaoConsultaCadastro andamentos = porCodigoOuNome("F_Cons_AndaOS",
        "Consulta Andamento de O.S.                                        (F_Cons_AndaOS / CAndaOS)",
        "select A.CODIGO, A.NOME, A.ABREVIATURA from ANDAMENTO_OS A where A.CODIGO is not null order by A.CODIGO",
        "TabAndaOSCons");
    andamentos.colunas
        = colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Nome" }, { "ABREVIATURA", "Abreviatura" } });
    andamentos.rotuloBusca = QStringLiteral("Co&nsultar");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_AndaOS"), andamentos);

    DefinicaoConsultaCadastro grupos = porCodigoOuNome("F_Cons_GruposDeServicos", "F_Cons_GruposDeServicos",
        "select G.CODIGO, G.NOME from GR_SERV G where G.CODIGO is not null order by G.NOME", "TabGr_ServCons");
    grupos.colunas = colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Nome" } });
    grupos.rotuloBusca = QStringLiteral("Consultar grupos :");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_GruposDeServicos"), grupos);
}

} // namespace pellurix
