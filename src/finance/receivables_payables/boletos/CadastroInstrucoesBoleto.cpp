/*
 * Returns a filled-in description of one register: its table, key, field, rights prefix, query
 * names and message texts. It is data only: nothing here opens the database, and each call builds
 * a fresh copy.
 */
#include "finance/receivables_payables/boletos/CadastroInstrucoesBoleto.h"

#include "shared/cadastro/CampoDeclarado.h"

namespace pellurix {

DefinicaoCadastro Cadastro_Instrucoes_Boleta()
{
    using cadastro::campo;
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Instrucoes_Boleta");
    d.formulario = QStringLiteral("F_Instrucoes_Boleta");
    d.titulo = QStringLiteral("Instrucões Boleta (F_Instrucoes_Boleta)");
    d.tabela = QStringLiteral("INSTRUCAO_BCO");
    d.colunaChave = QStringLiteral("CODIGO");
    // Keep in step with gerador below, which names the source this rule draws new codes from.
    d.regraChave = RegraChave::Gerador;
    d.gerador = QStringLiteral("GEN_INSTRUCAO_BCO_CODIGO");
    d.chave = campo("CODIGO", "C_Cod", "Código", TipoCampo::Inteiro, 10);
    // The one field besides the key. colunaNome points at it too, which is why the empty-name
    // texts speak of the description.
    d.campos = { campo("DESCRICAO", "C_Descricao", "Descrição", TipoCampo::Maiusculo, 80) };
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.prefixoDireitos = QStringLiteral("IBC");
    d.consulta = QStringLiteral("TF_Cons_Instrucoes_Boleta");
    d.prefixoConsulta = QStringLiteral("TabInstrBoletaCons");
    d.entidadeAuditoria = QStringLiteral("INSTRUCAO DE BOLETA");
    d.textos.nomeVazio = QStringLiteral("A descrição da instrução deve ser preenchida. |Digite uma descrição.");
    d.textos.tituloNomeVazio = QStringLiteral("ERRO DESCR. DA INSTRUÇÃO");
    d.textos.tituloGravar = QStringLiteral("ERRO GRAVAR INSTRUÇÃO BANC.");
    // Only the opening of the question: it ends in a blank and has no question mark.
    d.textos.perguntaExcluir = QStringLiteral("Deseja realmente excluir a instrução ");
    d.textos.tituloExcluir = QStringLiteral("EXCLUIR INSTR. BANC.");
    d.textos.tituloErroExcluir = QStringLiteral("ERRO EXCLUIR INSTR. BANC.");
    return d;
}

} // namespace pellurix
