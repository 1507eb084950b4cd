// The menu of the Epson utility screen: every library function it offers, with its fixed example
// arguments. The arguments carry no meaning for the system; they exercise the printer.
#include "devices/epson/UtilitarioEpson.h"

namespace pellurix {

namespace {
using A = ArgumentoEpson;

// The five values in braces fill the argument by position: kind, text, number, first label, second
// label. The helpers below differ only in which of these they fill, so a change in the order of
// the fields has to be made in all of them.
A T(const char* texto)
{
    return { A::Texto, QString::fromUtf8(texto), 0, {}, {} };
}
// An integer to be passed by value; the number sits in the third place, which the buffer helper
// uses for its size instead.
A I(int numero)
{
    return { A::Inteiro, {}, numero, {}, {} };
}
// A buffer of n blanks; with a label, the query message shows it.
A B(int n, const char* rotulo = nullptr)
{
    // A null label must not reach fromUtf8 as if it were a text to show, so it becomes an empty
    // QString, the mark of a buffer without a label.
    return { A::Buffer, {}, n, rotulo ? QString::fromUtf8(rotulo) : QString(), {} };
}
// A flag carries two whole sentences, one for each state, instead of a label that goes before a
// value. "Corte do papel habilitado" and "Corte do papel desabilitado" are such a pair.
A F(const char* ligado, const char* desligado)
{
    return { A::Bandeira, {}, 0, QString::fromUtf8(ligado), QString::fromUtf8(desligado) };
}
// An integer that the library fills in, like the int* size of EPSON_RelatorioFiscal_Leitura_MF. No
// starting number is given here, and the label is optional as it is for a buffer.
A P(const char* rotulo = nullptr)
{
    return { A::Ponteiro, {}, 0, rotulo ? QString::fromUtf8(rotulo) : QString(), {} };
}
// The empty text argument, used where a function wants a string in that position but the example
// has none to give. The position still has to be filled, since the library takes its arguments by
// order.
const A V = { A::Texto, QString(), 0, {}, {} };

// Fixed bands of a bitmap logo: 720 hexadecimal digits each, the seventh blank.
QString bandaLogotipo(int banda)
{
    // The blank band must be as long as the drawn ones, because the caller announces 720 for every
    // band.
    if (banda == 7)
        return QString(720, QLatin1Char('0'));
    // The band number is written as two hexadecimal digits, so band 3 gives "0F0F03". Six
    // characters repeated 120 times make the 720 digits; a change to the pattern's length needs a
    // new repeat count.
    return QStringLiteral("0F0F%1").arg(banda, 2, 16, QLatin1Char('0')).toUpper().repeated(120);
}

// The right attached to the two Z reduction items, EPSON_RelatorioFiscal_RZ and
// EPSON_RelatorioFiscal_RZEX, and to no others.
const char* kZ = "CF_REDUC_Z";
// The right attached to every item of the EPSON_Config submenu, to the fiscal memory reading and
// to the EPSON_Obter items that work on MF and MFD data or files. Items built without a right
// carry an empty text in its place.
const char* kFiscal = "CF_UTIL_ECF";

// Collects the menu while it is being built. The submenu is a running setting: each new item
// copies its value at that moment, so it has to be assigned before the items that belong to it,
// and assigning it later does not move items already added.
struct Montador {
    QList<ItemUtilitarioEpson> itens;
    QString submenu;
    // Adds an item that makes one call, whose function name is also the item's caption. The
    // reference returned lets the caller adjust the item on the same line; it must not be kept,
    // because the next append may move the list's storage and leave it dangling.
    ItemUtilitarioEpson& item(const char* funcao, QList<A> argumentos = {}, const char* direito = nullptr)
    {
        // The name is converted twice, once as the caption and once as the function to call. The
        // true leaves the panel update on, and the empty last value means no special message,
        // until the caller changes either through the reference.
        itens.append({ submenu, QString::fromLatin1(funcao), { { QString::fromLatin1(funcao), std::move(argumentos) } },
            direito ? QString::fromLatin1(direito) : QString(), true, {} });
        return itens.last();
    }
    // Adds an item whose caption is separate from its calls, for examples that need several in a
    // row. The calls stay in the order given, and the list may be empty, which gives an entry that
    // only appears in the menu. The warning about keeping the returned reference holds here too.
    ItemUtilitarioEpson& varias(const char* nome, QList<ChamadaEpson> chamadas, const char* direito = nullptr)
    {
        itens.append({ submenu, QString::fromLatin1(nome), std::move(chamadas),
            direito ? QString::fromLatin1(direito) : QString(), true, {} });
        return itens.last();
    }
};

// Builds the list from top to bottom, so the order of the statements is the order of the items. An
// item moved past an assignment of the submenu changes submenu with it.
QList<ItemUtilitarioEpson> montar()
{
    Montador m;
    m.submenu = QStringLiteral("EPSON_Serial");
    m.item("EPSON_Serial_Abrir_Porta", { I(115200), I(1) });
    m.item("EPSON_Serial_Abrir_Fechar_Porta_CMD", { I(115200), I(1) });
    // The two buffers have no labels because the item writes its own message. It reads them by
    // position, the second as the port and the first as the speed: "115200" and "1" give "COM 1"
    // and, on the next line, "Velocidade: 115200". QStringList::value gives an empty text for a
    // missing entry, so a short list does no harm.
    m.item("EPSON_Serial_Abrir_PortaAD", { B(7), B(1) }).mensagem = [](const QStringList& b) {
        return QStringLiteral("COM ") + b.value(1) + QStringLiteral("\r\nVelocidade: ") + b.value(0);
    };
    m.item("EPSON_Serial_Abrir_PortaEX");
    // The one item that turns the panel update off; it is the call that closes the port.
    m.item("EPSON_Serial_Fechar_Porta").atualizaPainel = false;
    m.item("EPSON_Serial_Obter_Estado_Com");
    m.item("EPSON_Serial_Config_Simplificada", { I(0) });

    m.submenu = QStringLiteral("EPSON_Fiscal");
    // The four empty texts are the CPF/CNPJ, the name and the two address lines, so the receipt is
    // opened without a customer.
    m.item("EPSON_Fiscal_Abrir_Cupom", { V, V, V, V, I(1) });
    // Two sales that reach the same total by different scales. The first is quantity 1.000 at
    // 3.500; the second reads the same digits "1000" with two decimals, giving 10.00, at 0.350.
    // Both come to 3.50. They also differ in how the tax is named, "Ta" against "0520".
    m.varias("EPSON_Fiscal_Vender_Item",
        { { QStringLiteral("EPSON_Fiscal_Vender_Item"),
              { T("78912341234"), T("Produto XYZ"), T("1000"), I(3), T("Cx"), T("3500"), I(3), T("Ta"), I(1) } },
            { QStringLiteral("EPSON_Fiscal_Vender_Item"),
                { T("78912341234"), T("Produto XYZ"), T("1000"), I(2), T("Cx"), T("350"), I(3), T("0520"), I(1) } } });
    // Here quantity and price are equal in both calls, 1.000 at 3.500, and only the tax text
    // changes. This function takes two more integers at the end than EPSON_Fiscal_Vender_Item.
    m.varias("EPSON_Fiscal_Vender_Item_AD",
        { { QStringLiteral("EPSON_Fiscal_Vender_Item_AD"),
              { T("78912341234"), T("Produto XYZ"), T("1000"), I(3), T("Cx"), T("3500"), I(3), T("Ta"), I(1), I(1),
                  I(1) } },
            { QStringLiteral("EPSON_Fiscal_Vender_Item_AD"),
                { T("78912341234"), T("Produto XYZ"), T("1000"), I(3), T("Cx"), T("3500"), I(3), T("0520"), I(1), I(1),
                    I(1) } } });
    m.item("EPSON_Fiscal_Obter_SubTotal", { B(13, "Subtotal: ") });
    // Payment form 2 receives 21.00, the digits "2100" read with two decimals. The two empty texts
    // fill the last positions.
    m.item("EPSON_Fiscal_Pagamento", { T("2"), T("2100"), I(2), V, V });
    m.item("EPSON_Fiscal_Desconto_Acrescimo_Item", { T("2500"), I(3), I(1), I(0) });
    m.item("EPSON_Fiscal_Desconto_Acrescimo_ItemEX", { T("1"), T("2500"), I(3), I(1), I(0) });
    // A discount of 2.500 on the subtotal: the 1 chooses discount over surcharge, and the final 0
    // says that the number is an amount and not a percentage.
    m.item("EPSON_Fiscal_Desconto_Acrescimo_Subtotal", { T("2500"), I(3), I(1), I(0) });
    m.item("EPSON_Fiscal_Cancelar_Cupom");
    m.item("EPSON_Fiscal_Cancelar_CupomEX");
    m.item("EPSON_Fiscal_Cancelar_Item", { T("2") });
    m.item("EPSON_Fiscal_Cancelar_Ultimo_Item");
    m.item("EPSON_Fiscal_Cancelar_Desconto_Acrescimo_Item", { I(1) });
    m.item("EPSON_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX", { T("1"), I(1) });
    m.item("EPSON_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal", { I(1) });
    m.item("EPSON_Fiscal_Cancelar_Item_Parcial", { T("2"), T("1000"), I(3) });
    // The function takes eight separate lines, so all eight positions are filled.
    m.item("EPSON_Fiscal_Imprimir_Mensagem",
        { T("Linha 01"), T("Linha 02"), T("Linha 03"), T("Linha 04"), T("Linha 05"), T("Linha 06"), T("Linha 07"),
            T("Linha 08") });
    // The same eight lines in a single text, parted by carriage return and line feed. The literal
    // is split across two source lines within the seventh; the compiler joins the pieces, so it
    // still reads "LINHA 07".
    m.item("EPSON_Fiscal_Imprimir_MensagemEX",
        { T("<AT>LINHA 01\r\n<AN>LINHA 02\r\n<AS>LINHA 03\r\n<AL>LINHA 04\r\n<AA>LINHA 05\r\n<AI>LINHA 06\r\nLINHA "
            "07\r\nLINHA 08") });
    // The bar code settings are sent before the message, in one item, so that the order cannot be
    // missed by running them apart. The even lines of the message hold only digits and the odd
    // ones hold plain text.
    m.varias("EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem",
        { { QStringLiteral("EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem"),
              { I(2), I(2), I(100), I(4), I(2), I(0) } },
            { QStringLiteral("EPSON_Fiscal_Imprimir_Mensagem"),
                { T("Mensagem promocional1"), T("0000000000017"), T("Mensagem promocional2"), T("7890000000056283"),
                    T("Mensagem promocional3"), T("7890000000056283"), T("Mensagem promocional4"),
                    T("7890000000056284") } } });
    m.item("EPSON_Fiscal_Fechar_CupomEX", { B(20, "Total do cupom: ") });
    // The 1 asks for the paper to be cut after the receipt is closed.
    m.item("EPSON_Fiscal_Fechar_Cupom", { I(1), I(0) });
    m.item("EPSON_Fiscal_Dados_Consumidor", { T("12345678901234"), T("Empresa XYZ"), V, V, I(3) });

    m.submenu = QStringLiteral("EPSON_NaoFiscal");
    m.item("EPSON_NaoFiscal_Abrir_Comprovante", { V, V, V, V, I(1) });
    m.item("EPSON_NaoFiscal_Vender_Item", { T("3"), T("2100"), I(2) });
    m.item("EPSON_NaoFiscal_Desconto_Acrescimo_Item", { T("9000"), I(3), I(1), I(0) });
    m.item("EPSON_NaoFiscal_Desconto_Acrescimo_ItemEX", { T("1"), T("2500"), I(2), I(1), I(1) });
    m.item("EPSON_NaoFiscal_Desconto_Acrescimo_Subtotal", { T("9000"), I(3), I(1), I(0) });
    m.item("EPSON_NaoFiscal_Pagamento", { T("2"), T("2100"), I(2), V, V });
    m.item("EPSON_NaoFiscal_Cancelar_Item", { T("2") });
    m.item("EPSON_NaoFiscal_Cancelar_Ultimo_Item");
    m.item("EPSON_NaoFiscal_Cancelar_Desconto_Acrescimo_Item", { I(1) });
    m.item("EPSON_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX", { T("1"), I(1) });
    m.item("EPSON_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal", { I(1) });
    m.item("EPSON_NaoFiscal_Cancelar_Comprovante");
    m.item("EPSON_NaoFiscal_Cancelar_ComprovanteEX");
    m.item("EPSON_NaoFiscal_Fechar_Comprovante", { I(1) });
    // Opens the voucher for payment form 2 and 21.00, the same form and amount as the
    // EPSON_NaoFiscal_Pagamento example above.
    m.item("EPSON_NaoFiscal_Abrir_CCD", { T("2"), T("2100"), I(2), T("2") });
    m.item("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial", { T("1") });
    m.item("EPSON_NaoFiscal_Imprimir_LinhaEX", { T("Linha: 001\r\nLinha: 002 \r\nLinha: 003") });
    m.item("EPSON_NaoFiscal_Imprimir_Linha", { T("Linha Texto") });
    // Each of the fifteen lines is an argument of its own, unlike
    // EPSON_NaoFiscal_Imprimir_LinhaEX, which takes its lines in one text.
    m.item("EPSON_NaoFiscal_Imprimir_15Linhas",
        { T("Linha 1"), T("Linha 2"), T("Linha 3"), T("Linha 4"), T("Linha 5"), T("<AN>Linha 6 em Negrito"),
            T("<AS> Linha7 sublinhada"), T("Linha 8"), T("Linha 9"), T("Linha 10"), T("Linha 11"), T("Linha12"),
            T("Linha 13"), T("Linha 14"), T("Linha 15") });
    m.item("EPSON_NaoFiscal_Fechar_CCD", { I(1) });
    m.item("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial", { I(1) });
    // "21000" with three decimals is again 21.00, so the amount agrees with the one used to open
    // the voucher although the digits differ.
    m.item("EPSON_NaoFiscal_Cancelar_CCD", { T("2"), T("21000"), I(3), T("2"), V });
    // Moves 21.00 from payment form 2 to form 1: the first index is the source and the second the
    // target.
    m.item("EPSON_NaoFiscal_Cancelar_Pagamento", { T("2"), T("1"), T("2100"), I(2) });
    m.item("EPSON_NaoFiscal_Nova_Parcela_CCD");
    m.item("EPSON_NaoFiscal_Nova_Via_CCD");
    m.item("EPSON_NaoFiscal_Reimprimir_CCD");
    // "35000" with three decimals is 35.000. The cash-in example that follows uses the same
    // amount.
    m.item("EPSON_NaoFiscal_Sangria", { T("35000"), I(3) });
    m.item("EPSON_NaoFiscal_Fundo_Troco", { T("35000"), I(3) });
    m.item("EPSON_NaoFiscal_Imprimir_Codigo_Barras", { I(2), I(100), I(4), I(2), I(0), T("1234567890123") });
    m.item("EPSON_NaoFiscal_Obter_SubTotal", { B(20, "Subtotal: ") });

    m.submenu = QStringLiteral("EPSON_RelatorioFiscal");
    m.item("EPSON_RelatorioFiscal_LeituraX");
    // A Z reduction closes the printer's fiscal day, so this is no harmless query even though it
    // returns a number to show. The buffer of 5 receives that number.
    m.item("EPSON_RelatorioFiscal_RZ", { V, V, I(2), B(5, "Redução Z número: ") }, kZ);
    m.item("EPSON_RelatorioFiscal_RZEX", { I(2) }, kZ);
    // The final 10000 repeats the size of the buffer, and the two must be changed together or the
    // library would be told a wrong limit. The doubled escapes leave two backslashes in the path
    // at run time, which Windows file calls take as one separator.
    m.item("EPSON_RelatorioFiscal_Leitura_MF",
        { T("1"), T("10"), I(16), B(10000), T("C:\\\\Epson\\\\teste.txt"), P(), I(10000) }, kFiscal);
    m.item("EPSON_RelatorioFiscal_Salvar_LeituraX", { T("c:\\\\Epson\\\\LeituraX.txt") });
    m.item("EPSON_RelatorioFiscal_Abrir_Jornada");

    m.submenu = QStringLiteral("EPSON_Obter - Parte 1");
    m.item("EPSON_Obter_Dados_Usuario", { B(49, "Dados do usuário: ") });
    m.item("EPSON_Obter_Tabela_Aliquotas", { B(552, "Tabela de alíquotas: ") });
    // Three buffers filled by one call, each with its own label and size, in the order in which
    // the function takes them.
    m.item(
        "EPSON_Obter_Tabela_Aliquotas_Cupom", { B(552, "Alíquotas: "), B(17, "Total ICMS: "), B(17, "Total ISSQN: ") });
    m.item("EPSON_Obter_Tabela_Pagamentos", { B(880, "Tabela de pagamentos: ") });
    m.item("EPSON_Obter_Tabela_NaoFiscais", { B(680, "Tabela de Não Fiscais: ") });
    m.item("EPSON_Obter_Tabela_Relatorios_Gerenciais", { B(420, "Tabela de Relatórios Gerenciais: ") });
    m.item("EPSON_Obter_Total_Cancelado", { B(51, "Total cancelado: ") });
    m.item("EPSON_Obter_Total_Aliquotas", { B(51, "Total das alíquotas: ") });
    m.item("EPSON_Obter_Total_Bruto", { B(17, "Total Bruto: ") });
    m.item("EPSON_Obter_Total_Descontos", { B(51, "Total de descontos: ") });
    m.item("EPSON_Obter_Total_Acrescimos", { B(51, "Total de acréscimos: ") });
    m.item("EPSON_Obter_Total_Troco", { B(14, "TotalTroco: ") });
    m.item("EPSON_Obter_Venda_Liquida_ICMS", { B(13, "Venda Liquida de ICMS: ") });
    m.item("EPSON_Obter_Venda_Liquida_ISSQN", { B(13, "Venda Liquida de ISSQN: ") });
    m.item("EPSON_Obter_Total_ICMS", { B(13, "Total de ICMS: ") });
    m.item("EPSON_Obter_Total_ISSQN", { B(13, "Total de ISSQN: ") });
    m.item("EPSON_Obter_Dados_Impressora", { B(108, "Obter dados da impressora: ") });
    m.item("EPSON_Obter_Cliche_Usuario", { B(160, "Clichê do usuário: ") });
    m.item("EPSON_Obter_Cliche_UsuarioEX", { B(224, "Clichê do usuário: ") });
    m.item("EPSON_Obter_Data_Hora_Jornada", { B(14, "Data e hora da jornada: ") });
    m.item("EPSON_Obter_Numero_ECF_Loja", { B(7, "Número do ECF e da Loja: ") });
    m.item("EPSON_Obter_Hora_Relogio", { B(14, "Hora do relógio do ECF: ") });
    m.item("EPSON_Obter_Simbolo_Moeda", { B(4, "Símbolo da moeda: ") });
    m.item("EPSON_Obter_Casas_Decimais", { B(6, "Casas decimais: ") });
    m.item("EPSON_Obter_Desconto_Iss", { B(2, "Desconto de ISSQN habilitado: ") });
    m.item("EPSON_Obter_Contadores", { B(84, "Contadores: ") });
    // The order is printer state, fiscal state, command return and execution message. The first
    // two are the 16-character words that Descreve_Estado_Impressora and Descreve_Estado_Fiscal
    // put into words.
    m.item("EPSON_Obter_Estado_ImpressoraEX",
        { B(16, "Estado da impressora: "), B(16, "Estado Fiscal: "), B(4, "Retorno do Comando: "),
            B(100, "Mensagem de erro: ") });
    m.item("EPSON_Obter_Estado_Impressora", { B(20, "Estado da impressora: ") });
    m.item("EPSON_Obter_GT", { B(18, "GT: ") });
    m.item("EPSON_Obter_Linhas_Impressas", { B(9, "Linhas impressas: ") });
    m.item("EPSON_Obter_Linhas_Impressas_RG", { B(9, "Linhas impressas em Relatórios Gerenciais: ") });
    m.item("EPSON_Obter_Linhas_Impressas_CCD", { B(9, "Linhas impressas em CCD: ") });
    m.item("EPSON_Obter_Dados_Jornada", { B(67, "Dados da jornada: ") });

    m.submenu = QStringLiteral("EPSON_Obter - Parte 2");
    m.item("EPSON_Obter_Caracteres_Linha", { B(3, "Caracteres por linha: ") });
    m.item("EPSON_Obter_Operador", { B(20, "Operador: ") });
    m.item("EPSON_Obter_Numero_Ultimo_Item", { B(3, "Número do último item: ") });
    // The item number is an input and is repeated in the label, so a change to "001" has to be
    // made in both places.
    m.item("EPSON_Obter_Informacao_Item", { T("001"), B(75, "Informações do item 001: ") });
    m.item("EPSON_Obter_Estado_Cupom", { B(56, "Estado do cupom: ") });
    m.item("EPSON_Obter_Informacao_Ultimo_Documento", { B(30, "Infomações sobre o último documento: ") });
    // The answer is a flag and not a text, so no buffer size is given, only the sentence for each
    // state.
    m.item("EPSON_Obter_Estado_Corte_Papel", { F("Corte do papel habilitado", "Corte do papel desabilitado") });
    m.item("EPSON_Obter_Linhas_Impressas_Vendas", { B(9, "Linhas impressas em vendas: ") });
    m.item("EPSON_Obter_Linhas_Impressas_Pagamentos", { B(9, "Linhas impressas em pagamentos: ") });
    m.item("EPSON_Obter_Total_Itens_Vendidos", { B(9, "Total de itens vendidos: ") });
    m.item("EPSON_Obter_Estado_Memoria_Fiscal", { B(18, "Estado da memória fiscal: ") });
    m.item("EPSON_Obter_Estado_MFD", { B(18, "Estado da MFD: ") });
    m.item("EPSON_Obter_Total_Leituras_X_Impressas", { B(9, "Leituras X impressas: ") });
    m.item("EPSON_Obter_Estado_Horario_Verao", { F("Horário de verão habilitado", "Horário de verão desabilitado") });
    m.item("EPSON_Obter_Venda_Bruta", { B(15, "VB Atual: "), B(15, "VB Anterior: ") });
    // The error code "0304" also stands in the label; keep the two alike.
    m.item("EPSON_Obter_Mensagem_Erro", { T("0304"), B(100, "Mensagem para o erro 0304: ") });
    m.item("EPSON_Obter_Dados_MF_MFD", { T("1"), T("10"), I(1), I(0), I(3), I(0), T("C:\\\\Epson\\\\saida") }, kFiscal);
    m.item("EPSON_Obter_Dados_Arquivos_MF_MFD",
        { T("08012001"), T("08012012"), I(0), I(65535), I(2), I(127), T("C:\\\\Epson\\\\"), T("C:\\\\Epson\\\\MF.bin"),
            T("C:\\\\Epson\\\\MFD.bin") },
        kFiscal);
    // The last buffer has no label, so the query message does not show it.
    m.item("EPSON_Obter_Dados_MF_MFD_Progresso",
        { T("1"), T("10"), I(2), I(255), I(0), I(0), T("C:\\\\Epson\\\\saida"), B(5) }, kFiscal);
    m.item("EPSON_Obter_Versao_DLL", { B(8, "Versão da dll: ") });
    m.item("EPSON_Obter_Total_JornadaEX", { T("T"), T("1"), B(602, "Total da Jornada: ") });
    m.item("EPSON_Obter_Dados_Ultima_RZ", { B(1167, "Dados da última Redução") });
    m.item("EPSON_Obter_AtoCOTEPE_SeparadoEX", { T("C:\\\\Epson\\\\_CTP.txt"), I(0) }, kFiscal);
    m.item("EPSON_Obter_Arquivos_Binarios",
        { T("08012001"), T("08012012"), I(0), T("C:\\\\Epson\\\\MF.bin"), T("C:\\\\Epson\\\\MFD.bin") }, kFiscal);
    m.item("EPSON_Obter_Arquivo_Binario_MF", { T("C:\\\\Epson\\\\MF.bin") }, kFiscal);
    m.item("EPSON_Obter_Arquivo_Binario_MFD", { T("C:\\\\Epson\\\\MFD.bin") }, kFiscal);
    m.item("EPSON_Obter_Versao_SWBasicoEX", { B(8, "Versão: "), B(8, "Data: "), B(6, "Hora: ") });
    m.item("EPSON_Obter_Codigo_Nacional_ECF", { B(6, "Código: "), B(32, "Nome do Arquivo: ") });
    m.item("EPSON_Obter_Numero_Usuario", { B(2, "Número do Usuário: ") });
    m.item("EPSON_Obter_Arredonda_Trunca_Fabricacao", { B(1, "Arredonda: "), B(1, "Fabracação Própria: ") });
    m.item("EPSON_Obter_Log_Comandos", { B(270, "Tabela de Log: "), B(3, "Tamanho da tabela: ") });
    m.item("EPSON_Obter_Estado_ReducaoZ_Automatica",
        { F("Redução Z automática habilitada", "Redução Z automática desabilitada") });
    m.item("EPSON_Obter_Valores_Cupom", { B(280, "Valores: ") });

    m.submenu = QStringLiteral("EPSON_Config");
    m.item("EPSON_Config_Aliquota", { T("520"), I(0) }, kFiscal);
    m.item("EPSON_Config_Relatorio_Gerencial", { T("Relatório 1") }, kFiscal);
    // The 0 marks a form that is not tied to TEF, followed by its index in the printer's table and
    // its name.
    m.item("EPSON_Config_Forma_Pagamento", { I(0), T("3"), T("TICKET") }, kFiscal);
    m.item("EPSON_Config_Forma_PagamentoEX", { I(1), T("Cartao") }, kFiscal);
    // The index comes back through a pointer, and its label makes it part of the message.
    m.item("EPSON_Config_Totalizador_NaoFiscal", { T("TNF3"), P("Indice do totalizador: ") }, kFiscal);
    // The empty argument list is written out only to reach the third parameter, the right.
    m.item("EPSON_Config_Horario_Verao", {}, kFiscal);
    m.item("EPSON_Config_Espaco_Entre_Documentos", { T("5") }, kFiscal);
    m.item("EPSON_Config_Espaco_Entre_Linhas", { T("5") }, kFiscal);
    m.item("EPSON_Config_Habilita_Logotipo", { I(1) }, kFiscal);
    {
        // The logo is switched off first, then sent band by band, then switched on again. With the
        // seven bands between the two switches, the item makes nine calls.
        QList<ChamadaEpson> logotipo { { QStringLiteral("EPSON_Config_Habilita_Logotipo"), { I(0) } } };
        // The bands count from 1, and the last one, 7, is the blank one in bandaLogotipo; both
        // places must agree on that number.
        for (int banda = 1; banda <= 7; ++banda)
            logotipo.append({ QStringLiteral("EPSON_Config_Logotipo"),
                { { A::Texto, bandaLogotipo(banda), 0, {}, {} }, I(720),
                    { A::Texto, QString::number(banda), 0, {}, {} } } });
        // Without this closing call the logo would stay disabled after its bands were sent.
        logotipo.append({ QStringLiteral("EPSON_Config_Habilita_Logotipo"), { I(1) } });
        m.varias("EPSON_Config_Logotipo", logotipo, kFiscal);
    }
    m.item("EPSON_Config_Operador", { T("NomeOperador") }, kFiscal);
    m.item("EPSON_Config_OperadorEX", { T("Operador1"), I(1) }, kFiscal);
    m.item("EPSON_Config_Corte_Papel", { I(1) }, kFiscal);
    m.item("EPSON_Config_Serial_Impressora", { T("115200") }, kFiscal);
    m.item("EPSON_Config_Dados_Sintegra",
        { T("Empresa Exemplo Ltda"), T("Rua Exemplo"), T("100"), T(" "), T("Centro"), T("São Paulo"), T("01001000"),
            T("SP"), T("1133334444"), T("1133334444"), T("Contato") },
        kFiscal);
    // The second and third values are written with a decimal comma, not as scaled digits like the
    // amounts of the sales.
    m.item("EPSON_Config_Dados_SPED", { T("5102"), T("5,00"), T("7,00"), V, T("SP") }, kFiscal);
    m.item("EPSON_Config_Habilita_CAT52_Auto", { I(1) }, kFiscal);
    m.item("EPSON_Config_Habilita_RJSSER16_Auto", { I(1) }, kFiscal);
    m.item("EPSON_Config_Habilita_Mensagem_Cupom_Mania", { I(1) }, kFiscal);
    m.item("EPSON_Config_Habilita_Mensagem_Minas_Legal", { I(1) }, kFiscal);
    m.item("EPSON_Config_Habilita_PAFECF_Auto", { I(1) }, kFiscal);
    m.item("EPSON_Config_Dados_PAFECF",
        { T("12345678000199"), T("123456789012"), T("12345678"), T("Nome do Desenvolvedor"), T("Nome do PAF"),
            T("1234567890"), T("0123456789ABCDEF0123456789ABCDEF"), T("9955") },
        kFiscal);
    m.item("EPSON_Config_Mensagem_Aplicacao", { T("Programa"), T("Ver 2.3") }, kFiscal);
    m.item("EPSON_Config_Mensagem_Aplicacao_Auto", { T("Programa"), T("Ver 2.3") }, kFiscal);
    m.item("EPSON_Config_Habilita_Sintegra_Auto", { I(1) }, kFiscal);
    // This item and the next send 0, where the earlier Habilita items of this submenu send 1.
    m.item("EPSON_Config_Habilita_EAD", { I(0) }, kFiscal);
    m.item("EPSON_Config_ReducaoZ_Automatica", { I(0) }, kFiscal);

    m.submenu = QStringLiteral("EPSON_Cheque");
    m.item("EPSON_Cheque_Configurar_Moeda", { T("real"), T("reais") });
    // Both parameter items and EPSON_Cheque_Imprimir begin with the same "01", while
    // EPSON_Cheque_ImprimirEX begins with "745". Change the "01" in all three together.
    m.item(
        "EPSON_Cheque_Configurar_Parametros1", { T("01"), T("240"), T("143"), T("800"), T("182"), T("800"), T("205") });
    m.item("EPSON_Cheque_Configurar_Parametros2",
        { T("01"), T("800"), T("276"), T("700"), T("335"), T("33"), T("41"), T("55"), T("700"), T("460") });
    // The amount is 500.00, the digits "50000" read with two decimals.
    m.item("EPSON_Cheque_Imprimir", { T("01"), T("50000"), I(2), V, T("São Paulo"), T("10032012"), V });
    m.item("EPSON_Cheque_ImprimirEX", { T("745"), T("50000"), I(2), V, T("Sao Paulo"), T("10032012"), V });
    m.item("EPSON_Cheque_Preparar_Endosso");
    m.item("EPSON_Cheque_Endosso_Estacao", { T("50"), T("0"), I(1) });
    m.item("EPSON_Cheque_Imprimir_Endosso", { T("Texto") });
    m.item("EPSON_Cheque_Ejetar_Endosso");
    m.item("EPSON_Cheque_Cancelar_Impressao");
    // Takes the arguments of EPSON_Cheque_Endosso_Estacao and adds the text to print; the CFG form
    // below adds one more integer after it.
    m.item("EPSON_Cheque_Endosso_EstacaoEX", { T("50"), T("0"), I(1), T("Texto") });
    m.item("EPSON_Cheque_Endosso_EstacaoCFG", { T("50"), T("0"), I(1), T("Texto"), I(1) });
    m.item("EPSON_Cheque_Ler_MICR", { B(257, "Código do cheque: ") });

    m.submenu = QStringLiteral("EPSON_Impressora");
    m.item("EPSON_Impressora_Abrir_Gaveta");
    m.item("EPSON_Impressora_Cortar_Papel");
    m.item("EPSON_Impressora_Avancar_Papel", { I(5) });

    m.submenu = QStringLiteral("EPSON_Autenticar");
    m.item("EPSON_Autenticar_Imprimir", { T("Texto") });
    m.item("EPSON_Autenticar_Reimprimir");

    m.submenu = QStringLiteral("EPSON_Display");
    m.item("EPSON_Display_Enviar_Texto", { T("Linha de texto") });
    m.item("EPSON_Display_Cursor", { I(0), I(0), I(0) });
    m.item("EPSON_Display_Apagar_Texto", { I(0) });
    m.item("EPSON_Display_Configurar", { I(3), I(1), I(1) });
    m.item("EPSON_Display_Inicializar", { I(1) });

    m.submenu = QStringLiteral("EPSON_Sys");
    m.item("EPSON_Sys_Atualizar_Janela");
    m.item("EPSON_Sys_Aguardar_Arquivo", { T("C:\\\\Epson\\\\arquivo.txt"), I(5), I(1), I(0) });
    m.item("EPSON_Sys_Bloquear_Entradas", { I(1) });
    m.item("EPSON_Sys_Log", { T("C:\\\\Epson\\\\"), I(1) });
    // Listed by the menu, with no action.
    m.varias("EPSON_Sys_Informar_Handle_Janela", {});
    // The list is a member of a local object, so it is copied out. QList shares its data, which
    // makes this cheap, and the items outlive the builder.
    return m.itens;
}
} // namespace

// The menu is built on the first call and kept until the program ends, so the reference stays
// valid for callers and later calls cost nothing. It is const because all callers share the one
// list.
const QList<ItemUtilitarioEpson>& Itens_Utilitario_Epson()
{
    // C++ runs the initialiser of a local static once, even when two threads arrive together.
    static const QList<ItemUtilitarioEpson> itens = montar();
    return itens;
}

} // namespace pellurix
