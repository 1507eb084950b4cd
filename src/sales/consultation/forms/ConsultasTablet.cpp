/*
 * Describes two employee look-ups, salespeople and delivery people, as data and registers each
 * under its class name, then registers the tablet order consultation. The shared form takes
 * everything it needs from the definition, so a further look-up of this kind is one more call with
 * its class, title, query and prefix.
 */
#include "sales/consultation/forms/ConsultasTablet.h"

#include "sales/consultation/forms/TF_Cons_VenOrca_Tablet.h"
#include "shared/forms/TF_ConsultaCadastro.h"

namespace pellurix {

namespace {

// A tablet look-up of employees: rows of 40 pixels, found by code or by the beginning of the name.
void registrarFuncionarios(const char* classe, const char* titulo, const char* sql, const char* prefixo)
{
    DefinicaoConsultaCadastro d;
    // The form's own name is the class name without its first letter: TF_Cons_Vendedor_Tablet
    // gives F_Cons_Vendedor_Tablet.
    d.nome = QString::fromLatin1(classe).mid(1);
    d.titulo = QString::fromUtf8(titulo);
    d.sql = QString::fromLatin1(sql);
    d.prefixo = QString::fromLatin1(prefixo);
    d.colunas = colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Nome" } });
    d.busca.regra = RegraBusca::CodigoOuNome;
    d.busca.buscaVazio = true;
    d.busca.colunaCodigo = QStringLiteral("CODIGO");
    d.busca.colunaNome = QStringLiteral("NOME");
    d.rotuloBusca = QStringLiteral("Consultar");
    d.legendaOk = QStringLiteral("OK");
    d.pacote = 0;
    d.alturaLinha = 40;
    Registra_Consulta_Cadastro(QString::fromLatin1(classe), d);
}

} // namespace

void registrarConsultasTablet()
{
    registrarFuncionarios("TF_Cons_Vendedor_Tablet", "Consultar vendedores (F_Cons_Vendedor_Tablet)",
        "Select * From FUNCIONA Where VENDEDOR = 'S'\nOrder By NOME", "TabVendedores");
    // The two flags of FUNCIONA are stored differently: VENDEDOR holds the letter S, entregador
    // the number -1.
    registrarFuncionarios("TF_Cons_Entregador_Tablet", "Consultar Entregadores",
        "Select * From FUNCIONA Where entregador = -1\nOrder By NOME", "TabEntregador");
    registrarConsultaVendasTablet();
}

} // namespace pellurix
