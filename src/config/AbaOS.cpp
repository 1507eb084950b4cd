/*
 * Declares the fields of the tab "O.S.", in the order they are added to one list. They fall into
 * three groups: general settings, the lines printed in graphic mode and those printed in text
 * mode. Small local builders fix the tab, the group and the kind of control, so that Campos_Aba_OS
 * names just what differs from field to field. Nothing is read or written here; the fields carry
 * their defaults, limits and converters with them.
 */
#include "config/AbasFormularios.h"
#include "config/DeclaracaoCampos.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaOS = "O.S.";
// The order tab's declarations repeat this text and "O.S." as literals to put the beauty salon box
// on this page, so a change here has to be made there too.
constexpr const char* kGeral = "Geral> Configurar Orçamento";
constexpr const char* kGrafico = "O.S. Modo Grafico>Configurar Impressão da O.S.";
constexpr const char* kTexto = "O.S. Modo Texto>Configurar Impressão da O.S.";

// Writer for the item limit: it stores what Somente_Numeros_Zeros returns for the shown text, not
// the text itself.
QString somenteDigitos(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return Somente_Numeros_Zeros(mostrado, 0);
}

// For the names a shop may replace with its own: each comes with a default and reads through
// Ler_Ou_Padrao.
CampoConfig titulo(const char* chave, const char* controle, const char* legenda, int limite, const char* padrao)
{
    return com(texto(chave, controle, legenda, kAbaAbaOS, limite, kGeral, padrao), Ler_Ou_Padrao);
}

// An editable list made from a text field: texto supplies key, caption and default, then the type
// and the items are set on the copy that oculto returns. padrao should be spelled exactly like one
// of the items.
CampoConfig estilo(const char* chave, const char* controle, std::initializer_list<const char*> itens, const char* padrao)
{
    CampoConfig c = oculto(texto(chave, controle, "Estilo", kAbaAbaOS, 0, kTexto, padrao));
    c.tipo = Controle::ListaEditavel;
    // The captions include accented letters, as in "Meia Página", so the bytes have to be decoded
    // as UTF-8.
    for (const char* i : itens)
        c.itens << QString::fromUtf8(i);
    return c;
}

// padrao is a position counted from 0, not a caption.
CampoConfig opcoes(const char* chave, const char* controle, const char* legenda, std::initializer_list<const char*> itens,
    int padrao)
{
    return lista(chave, controle, legenda, kAbaAbaOS, itens, kGeral, padrao);
}
} // namespace

QList<CampoConfig> Campos_Aba_OS()
{
    QList<CampoConfig> c;
    // The nullptr leaves the reader unset, so this field brings a writer alone.
    c << com(texto("OS-NrMaximoItensNaTelaOS", "C_NrMaximoItensNaTelaOS", "Número máximo de ítens permitido na tela",
                 kAbaAbaOS, 5, kGeral),
        nullptr, somenteDigitos);
    // A default has to fit the limit beside it: "Def. Reclam./Obs" fills its 16 characters and
    // "O.S." its 4.
    c << titulo("OS-Titulo_Obs1", "C_TituloObs1_OS", "Título Observ. 1 da O.S.", 16, "Equipam./Obs")
      << titulo("OS-Titulo_Obs2", "C_TituloObs2_OS", "Título Observ. 2 da O.S.", 16, "Def. Reclam./Obs")
      << titulo("OS-Titulo_MaoObra", "C_Label_MaoObraOS", "Título Mão-de-Obra da O.S.", 16, "Mão de Obra")
      << titulo("OS-NomeRepresentativo", "C_NomeRepresOS", "Nome representativo de O.S.", 20, "Ordem de Serviço")
      << titulo("OS-SiglaRepresentativa", "C_SiglaRepresOS", "Abreviatura repres. de O.S. ", 4, "O.S.")
      << texto("OS-MascaraEquipamento", "C_MascaraEquipamento_OS", "Máscara campo obs. equipam.", kAbaAbaOS, 88, kGeral);

    // Graphic mode allows 100 characters for the heading lines and 120 for the terms and the
    // footer.
    c << texto("OS-CTitulo_NomeEmpresa", "CTitulo_NomeEmpresa", "Nome Empresa", kAbaAbaOS, 100, kGrafico)
      << texto("OS-CTitulo_SubNomeEmpresaI", "CTitulo_SubNomeEmpresa1", "Slogan", kAbaAbaOS, 100, kGrafico)
      << texto("OS-CTitulo_SubNomeEmpresaII", "CTitulo_SubNomeEmpresa2", "Serviço", kAbaAbaOS, 100, kGrafico)
      << texto("OS-CTitulo_Endereco", "CTitulo_Endereco", "Endereço", kAbaAbaOS, 100, kGrafico)
      << texto("OS-CTitulo_Obs", "CTitulo_Obs", "Observações", kAbaAbaOS, 100, kGrafico)
      << texto("OS-CTermos_Descr1", "CTermos_Descr1", "Termos e Garantia de Serv. da O.S. - Linha 1", kAbaAbaOS, 120, kGrafico)
      << texto("OS-CTermos_Descr2", "CTermos_Descr2", "Linha 2", kAbaAbaOS, 120, kGrafico)
      << texto("OS-CTermos_Descr3", "CTermos_Descr3", "Linha 3", kAbaAbaOS, 120, kGrafico)
      << texto("OS-CTermos_Descr4", "CTermos_Descr4", "Linha 4", kAbaAbaOS, 120, kGrafico)
      << texto("OS-C_RodapeOS_1", "C_RodapeOS_1", "Rodapé I", kAbaAbaOS, 120, kGrafico);

    // Named once because the five styles of the loop below share it. The strings behind it live as
    // long as this variable, and estilo copies them into the field.
    const std::initializer_list<const char*> estilos = { "Normal", "Negrito", "Italico", "Sublinhado" };
    // The first pair is spelled out so that the element type can be deduced; the braces after it
    // convert to that type.
    for (const auto& [chave, controle] : { std::pair { "OS-ModNEmpOS1", "CB_ModNEmpOS1" }, { "OS-ModNEmpOS2", "CB_ModNEmpOS2" },
             { "OS-ModNEmpOS3", "CB_ModNEmpOS3" }, { "OS-ModEndOS", "CB_ModEndOS" }, { "OS-ModObsOS", "CB_ModObsOS" } })
        c << estilo(chave, controle, estilos, "Normal");
    // The terms choose between half a page and a full one rather than a type style, yet they go
    // through the same builder.
    for (const auto& [chave, controle] : { std::pair { "OS-ModTermoOS1", "CB_ModTermoOS1" },
             { "OS-ModTermoOS2", "CB_ModTermoOS2" }, { "OS-ModTermoOS3", "CB_ModTermoOS3" },
             { "OS-ModTermoOS4", "CB_ModTermoOS4" } })
        c << estilo(chave, controle, { "Meia Página", "Página Inteira" }, "Meia Página");

    // The text-mode lines are cut to the printer's 137 columns.
    c << texto("OS-NomeEmpresaOSTXT", "C_NomeEmpresaOSTXT", "Nome Empresa", kAbaAbaOS, 137, kTexto)
      << texto("OS-NomeEmpresa2OSTXT", "C_NomeEmpresa2OSTXT", "Slogan", kAbaAbaOS, 137, kTexto)
      << texto("OS-NomeEmpresa3OSTXT", "C_NomeEmpresa3OSTXT", "Serviço", kAbaAbaOS, 137, kTexto)
      << texto("OS-EnderecoOSTXT", "C_EnderecoOSTXT", "Endereço", kAbaAbaOS, 137, kTexto)
      << oculto(texto("OS-ObservacaoOSTXT", "C_ObservacaoOSTXT", "Observações", kAbaAbaOS, 137, kTexto));
    // A row holds key, control and caption, in the order texto takes them. Text mode has six lines
    // of terms, against four in graphic mode.
    const char* termos[][3] = { { "OS-Termo1OSTXT", "Termo1OSTXT", "Termos e Garantia de Serv. da O.S. - Linha 1" },
        { "OS-Termo2OSTXT", "Termo2OSTXT", "Linha 2" }, { "OS-Termo3OSTXT", "Termo3OSTXT", "Linha 3" },
        { "OS-Termo4OSTXT", "Termo4OSTXT", "Linha 4" }, { "OS-Termo5OSTXT", "Termo5OSTXT", "Linha 5" },
        { "OS-Termo6OSTXT", "Termo6OSTXT", "Linha 6" } };
    for (const auto& t : termos)
        c << texto(t[0], t[1], t[2], kAbaAbaOS, 137, kTexto);

    // The defaults by position are "6 Linhas por polegada" (0), "0,00" (1) and "Prod./Serv." (0).
    // Putting a new item in front of one of these would shift the default to another choice.
    c << opcoes("OS-EspacamentoOS", "RG_EspacamentoOS", " Espaçamento O.S. modo texto ",
        { "6 Linhas por polegada", "8 Linhas por polegada" }, 0)
      << opcoes("OS-FormatoQtdeOS", "RG_FormatoQtdeOS", "Formato QTDE.", { "Inteiro", "0,00", "0,000" }, 1)
      << opcoes("OS-Ratear_Descontos", "RG_Ratear_Desconto", "Ratear descontos da O.S.",
             { "Prod./Serv.", "Produtos", "Serviços" }, 0);
    // Keep the keys as they are spelled, "Sepador" included: a value stored under the old key
    // wouldn't be found under a corrected one.
    c << marca("OS-ImprimirSepadorLinhas", "CB_ImprOS_SepararLinhas", "Imprimir separador de linhas na impressão da O.S.",
        kAbaAbaOS, kGeral)
      << marca("OS-ImprimirSepadorColunas", "CB_ImprOS_SepararColunas",
             "Imprimir separador de colunas na impressão da O.S.", kAbaAbaOS, kGeral)
      << marca("OS-SelecionarVendedorTecnico", "CB_SelelecionarVendedorTecnico",
             "Selecionar Técnico a cada ítem lançado na O.S.", kAbaAbaOS, kGeral)
      << marca("OS-Faturar_Fechamento", "CB_FaturarOS", "Faturar \"Ordem de Serviço\" no ato do fechamento da mesma",
             kAbaAbaOS, kGeral)
      << marca("OS-Atualizar_Estoque_Fechamento", "CB_AtualizarEstoqueOS", "Atualizar estoque no ato do fechamento da O.S.",
             kAbaAbaOS, kGeral)
      << marca("OS-CPF_PRIMEIRO_FOCO", "chkOSCPF", "CPF é o primeiro foco (guia cliente da O.S.)", kAbaAbaOS, kGeral)
      << marca("OS-BAIXAR_AUT_NF", "chkBaixarOS", "Baixar O.S. Automáticamente ao gerar NF-e/NFC-e", kAbaAbaOS, kGeral)
      << marca("OS-QUITAR_AUT", "chkQuitarOS", "Fechar e Quitar OS Automaticamente ao Gravar", kAbaAbaOS, kGeral);
    return c;
}

} // namespace pellurix
